#include "ui/web/Browser.h"

#include <QVBoxLayout>
#include <QWebEngineView>

namespace corvanta::ui {
namespace {
bool engineEnabled = true;
}

void Browser::setEngineEnabled(bool enabled) { engineEnabled = enabled; }

Browser::Browser(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setAutoFillBackground(true);
}

void Browser::navigate(const QUrl& url) {
  requested_ = url;
  ++navigations_;
  if (engineEnabled) {
    if (!view_) {
      view_ = new QWebEngineView(this);
      view_->setObjectName(objectName() + QStringLiteral("_view"));
      layout()->addWidget(view_);
    }
    view_->setUrl(url);
  }
  emit navigated(url);
}

QUrl Browser::currentUrl() const {
  if (view_ && !view_->url().isEmpty()) return view_->url();
  return requested_;
}

}  // namespace corvanta::ui
