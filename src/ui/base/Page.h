#pragma once
// Base of the ten pages: a widget on one tab of the window with the program
// context. What a page needs from elsewhere it gets through the small
// interfaces of Requests.h or signals the window connects, never through the
// window or another page.
#include <QWidget>

#include "ui/base/Accessibility.h"
#include "ui/base/AppContext.h"

namespace corvanta::ui {

class Page : public QWidget {
  Q_OBJECT
 public:
  Page(AppContext& context, const QString& objectName);
  // What keyboard use and assistive technology need of this page beyond what
  // captions, labels and object names give (see base/Accessibility.h).
  virtual access::PageRules accessRules() const { return {objectName(), {}}; }

 protected:
  AppContext& ctx() const { return ctx_; }
  // Finds a control of this page by its objectName.
  template <typename T>
  T* control(const QString& name) const {
    return findChild<T*>(name);
  }

 private:
  AppContext& ctx_;
};

}  // namespace corvanta::ui
