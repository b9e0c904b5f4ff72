#pragma once
// An embedded web browser. The Qt WebEngine view inside is created on the
// first navigation, so pages that are never visited cost nothing.
#include <QUrl>
#include <QWidget>

class QWebEngineView;

namespace corvanta::ui {

class Browser : public QWidget {
  Q_OBJECT
 public:
  Browser(const QString& objectName, QWidget* parent);

  void navigate(const QUrl& url);
  // The address last asked for, or the address the view now shows.
  QUrl currentUrl() const;
  int navigationCount() const { return navigations_; }
  QWebEngineView* view() const { return view_; }

  // Tests that only check which address was asked for turn the engine off.
  static void setEngineEnabled(bool enabled);

 signals:
  void navigated(const QUrl& url);

 private:
  QWebEngineView* view_ = nullptr;
  QUrl requested_;
  int navigations_ = 0;
};

}  // namespace corvanta::ui
