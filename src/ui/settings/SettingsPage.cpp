#include "ui/settings/SettingsPage.h"

#include <QCheckBox>

namespace corvanta::ui {

SettingsPage::SettingsPage(MainWindow& window) : Page(window, QStringLiteral("软件设置页")) {
  info_ = new QGroupBox(QString::fromUtf8("软件信息"), this);
  info_->setObjectName(QStringLiteral("F分组框1"));
  info_->setGeometry(10, 10, 460, 200);
  info_->setFocusPolicy(Qt::StrongFocus);
}

bool SettingsPage::keepOnTopTicked() const {
  const auto* box = findChild<QCheckBox*>(QStringLiteral("F选择框_窗口置顶"));
  return box && box->isChecked();
}

}  // namespace corvanta::ui
