#include "ui/base/Accessibility.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSeries>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace corvanta::ui::access {

// The ring drawn over a window around the control with the keyboard focus: a
// dark outline round a bright one, which stands out on every look's colours.
class FocusRing : public QWidget {
 public:
  explicit FocusRing(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("焦点框"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }
  static constexpr int kOutset = 3;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor(20, 20, 20), 3));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QPen(QColor(255, 140, 0), 2));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
};

namespace {

bool takesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// Controls whose inner parts (an editor line, a viewport) are not stops of their own.
bool isWholeControl(const QWidget* w) {
  return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractButton*>(w);
}

struct Item {
  QWidget* widget;
  QRect place;                // in the root's coordinates
  std::vector<Item> members;  // a group: what is inside, else empty
};

std::vector<Item> itemsIn(QWidget* container, QWidget* root, QList<QWidget*>* covered);

// The parts of a set of places along one axis (0: rows, 1: columns): a new
// part starts where nothing before it reaches past; `gap` gets the widest gap
// between two parts.
std::vector<std::vector<Item>> partsAlong(std::vector<Item> items, int axis, int& gap) {
  // A control overlapping the next by a pixel or two still stands apart.
  constexpr int kSlack = 2;
  auto start = [axis](const Item& i) { return axis == 0 ? i.place.top() : i.place.left(); };
  auto end = [axis](const Item& i) { return axis == 0 ? i.place.bottom() + 1 : i.place.right() + 1; };
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return start(a) < start(b); });
  std::vector<std::vector<Item>> parts;
  int reach = 0;
  gap = -1;
  for (auto& item : items) {
    if (parts.empty() || start(item) >= reach - kSlack) {
      if (!parts.empty()) gap = std::max(gap, start(item) - reach);
      parts.emplace_back();
      reach = end(item);
    } else {
      reach = std::max(reach, end(item));
    }
    parts.back().push_back(std::move(item));
  }
  return parts;
}

// Reading order of one set of places: split into rows where nothing spans the
// gap between them (or into columns the same way, see below), and read each
// part alike; what overlaps everywhere is read top to bottom, then left to
// right.
void readInOrder(std::vector<Item> items, QList<QWidget*>& out) {
  auto readItem = [&out](const Item& item) {
    if (item.members.empty()) out.append(item.widget);
    else readInOrder(item.members, out);
  };
  if (items.size() == 1) {
    readItem(items.front());
    return;
  }
  int rowGap = -1, columnGap = -1;
  auto rows = partsAlong(items, 0, rowGap);
  auto columns = partsAlong(items, 1, columnGap);
  if (rows.size() > 1 || columns.size() > 1) {
    // Rows first; columns where no row stands clear of the next (the rows
    // then only touch, as where a tall box beside a column of buttons ends).
    constexpr int kClearRows = 4;
    const bool byColumns = columns.size() > 1 && (rows.size() == 1 || (rowGap < kClearRows && columnGap > rowGap));
    auto& parts = byColumns ? columns : rows;
    for (auto& part : parts) readInOrder(std::move(part), out);
    return;
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.place.top() != b.place.top() ? a.place.top() < b.place.top() : a.place.left() < b.place.left();
  });
  for (const auto& item : items) readItem(item);
}

bool hasStops(const std::vector<Item>& items) { return !items.empty(); }

// The controls inside an item, for the ones it hides.
void controlsOf(const Item& item, QList<QWidget*>& out) {
  if (item.members.empty()) out.append(item.widget);
  for (const auto& m : item.members) controlsOf(m, out);
}

std::vector<Item> itemsIn(QWidget* container, QWidget* root, QList<QWidget*>* covered) {
  std::vector<Item> items;
  for (QObject* o : container->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || !w->isVisibleTo(root)) continue;
    const QRect place(w->mapTo(root, QPoint(0, 0)), w->size());
    if (takesTab(w) && isWholeControl(w)) {
      items.push_back({w, place, {}});
      continue;
    }
    auto inner = itemsIn(w, root, covered);
    if (hasStops(inner)) items.push_back({w, place, std::move(inner)});
    else if (takesTab(w)) items.push_back({w, place, {}});
  }
  // A control wholly under one stacked above it (the records grid under the
  // query grid) is not on screen.
  std::vector<Item> shown;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool hidden = std::any_of(items.begin() + std::ptrdiff_t(i) + 1, items.end(),
                                    [&](const Item& above) { return above.place.contains(items[i].place); });
    if (!hidden) shown.push_back(std::move(items[i]));
    else if (covered) controlsOf(items[i], *covered);
  }
  return shown;
}

QString withoutMarks(QString text) {
  text.remove(QLatin1Char('&'));
  text.replace(QChar(0x3000), QString());
  text = text.simplified();
  while (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':'))) text.chop(1);
  return text.trimmed();
}

// The label that names a box: the nearest one to its left on its row, else
// the nearest one just above it.
QString labelBefore(QWidget* control) {
  QWidget* window = control->window();
  const QRect c(control->mapTo(window, QPoint(0, 0)), control->size());
  QLabel* best = nullptr;
  int bestDistance = 0;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(window) || label->text().isEmpty() || label->focusPolicy() != Qt::NoFocus) continue;
    if (label->isAncestorOf(control) || control->isAncestorOf(label)) continue;
    const QRect l(label->mapTo(window, QPoint(0, 0)), label->size());
    const int middle = l.center().y();
    int distance = -1;
    if (middle >= c.top() && middle <= c.bottom() && l.right() <= c.left() + 2) distance = c.left() - l.right();
    else if (l.bottom() <= c.top() + 2 && c.top() - l.bottom() <= 30 && l.left() < c.right() && l.right() > c.left())
      distance = 1000 + c.top() - l.bottom();
    if (distance >= 0 && distance < 80 + 1000 * (distance >= 1000) && (!best || distance < bestDistance)) {
      best = label;
      bestDistance = distance;
    }
  }
  return best ? withoutMarks(best->text()) : QString();
}

QGroupBox* groupOf(QWidget* control) {
  for (QWidget* p = control->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (auto* g = qobject_cast<QGroupBox*>(p)) return g;
  return nullptr;
}

bool isPushLike(const QObject* o) {
  auto* b = qobject_cast<const QAbstractButton*>(o);
  return b && !qobject_cast<const QCheckBox*>(o) && !qobject_cast<const QRadioButton*>(o);
}

QWidget* ringTarget(QWidget* focus) {
  // A spin box's or combo box's editor line stands for the whole box.
  for (QWidget* p = focus->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)) return p;
  return focus;
}

// What a grid or a chart shows, for its description.
QString shownContent(QWidget* control) {
  if (auto* view = qobject_cast<QAbstractItemView*>(control); view && view->model()) {
    QStringList headers;
    const auto* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c) {
      const QString h = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
      if (!h.isEmpty()) headers << h;
    }
    return headers.isEmpty() ? QString() : QString::fromUtf8("列：") + headers.join(QString::fromUtf8("、"));
  }
  if (auto* view = qobject_cast<QChartView*>(control); view && view->chart()) {
    QStringList parts;
    const QChart* chart = view->chart();
    for (const QAbstractAxis* axis : chart->axes(Qt::Horizontal))
      if (!axis->titleText().isEmpty()) parts << QString::fromUtf8("横轴：") + axis->titleText();
    for (const QAbstractAxis* axis : chart->axes(Qt::Vertical))
      if (!axis->titleText().isEmpty()) parts << QString::fromUtf8("纵轴：") + axis->titleText();
    QStringList series;
    for (const QAbstractSeries* s : chart->series())
      if (!s->name().isEmpty()) series << s->name();
    if (!series.isEmpty()) parts << QString::fromUtf8("数据：") + series.join(QString::fromUtf8("、"));
    return parts.join(QString::fromUtf8("；"));
  }
  return {};
}

}  // namespace

Text fixed(const QString& text) {
  return [text](QWidget*) { return text; };
}

QList<QWidget*> readingOrder(QWidget* root) { return readingOrder(root, nullptr); }

QList<QWidget*> readingOrder(QWidget* root, QList<QWidget*>* covered) {
  QList<QWidget*> out;
  auto items = itemsIn(root, root, covered);
  if (!items.empty()) readInOrder(std::move(items), out);
  return out;
}

QString derivedName(QWidget* control) {
  if (auto* view = qobject_cast<QChartView*>(control); view && view->chart() && !view->chart()->title().isEmpty())
    return QString::fromUtf8("图表：") + withoutMarks(view->chart()->title());
  if (auto* b = qobject_cast<QAbstractButton*>(control); b && !withoutMarks(b->text()).isEmpty())
    return withoutMarks(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(control); g && !g->title().isEmpty()) return withoutMarks(g->title());
  if (!qobject_cast<QAbstractButton*>(control)) {
    const QString label = labelBefore(control);
    if (!label.isEmpty()) return label;
  }
  // 编辑框_分析结果 -> 分析结果.
  const QString name = control->objectName();
  const int cut = name.lastIndexOf(QLatin1Char('_'));
  return cut >= 0 ? name.mid(cut + 1) : QString();
}

KeyboardAccess::KeyboardAccess(QWidget* window, std::vector<PageRules> rules)
    : QObject(window), main_(window), rules_(std::move(rules)) {
  for (const auto& r : rules_) {
    patterns_.emplace_back();
    for (const auto& rule : r.controls)
      patterns_.back().emplace_back(QRegularExpression::anchoredPattern(rule.pattern));
    grids_.emplace_back(QRegularExpression::anchoredPattern(r.arrowGrid));
  }
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &KeyboardAccess::onFocusChanged);
  prepare(window);
  // The window's pages: a switch gives the new page's first control the focus.
  QList<QTabWidget*> pageTabs;
  for (const auto& r : rules_) {
    QWidget* page = window->findChild<QWidget*>(r.page);
    if (!page) continue;
    for (QWidget* p = page->parentWidget(); p && p != window; p = p->parentWidget()) {
      auto* tabs = qobject_cast<QTabWidget*>(p);
      if (tabs && !pageTabs.contains(tabs)) {
        pageTabs.append(tabs);
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
          QWidget* page = tabs->widget(index);
          if (!page || !main_ || !main_->isVisible()) return;
          refresh(main_);
          focusFirstControl(page);
        });
      }
    }
  }
  refresh(window);
}

KeyboardAccess::~KeyboardAccess() { qApp->removeEventFilter(this); }

bool KeyboardAccess::looksAfter(const QWidget* window) const {
  if (!window) return false;
  if (window == main_) return true;
  return std::any_of(secondary_.begin(), secondary_.end(), [window](const Opened& o) { return o.window == window; });
}

void KeyboardAccess::prepare(QWidget* root) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    // Picture buttons take the focus from the keyboard only: a click leaves
    // the focus where it was, as before.
    if (qobject_cast<QAbstractButton*>(w) && w->focusPolicy() == Qt::NoFocus &&
        !qobject_cast<QTabBar*>(w->parentWidget()) && !w->inherits("QCalendarWidget") &&
        w->objectName() != QLatin1String("qt_calendar_prevmonth") &&
        w->objectName() != QLatin1String("qt_calendar_nextmonth"))
      w->setFocusPolicy(Qt::TabFocus);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) view->setTabKeyNavigation(false);
    // A tab control whose tab bar is hidden (the window's pages) is no stop:
    // it would hand the focus to the hidden bar, where it gets stuck.
    if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->tabBar()->isHidden()) {
      tabs->setFocusPolicy(Qt::NoFocus);
      tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    }
    // A chart is a stop of its own, where a screen reader reads what it shows.
    if (qobject_cast<QChartView*>(w) && w->focusPolicy() == Qt::NoFocus) w->setFocusPolicy(Qt::TabFocus);
    const auto* rules = rulesOf(w);
    const bool typing = rules && rules->tabTypingBoxes.contains(w->objectName());
    if (auto* box = qobject_cast<QPlainTextEdit*>(w)) box->setTabChangesFocus(!typing);
    if (auto* box = qobject_cast<QTextEdit*>(w)) box->setTabChangesFocus(!typing);
  }
}

const PageRules* KeyboardAccess::rulesOf(const QWidget* control) const {
  for (const QWidget* p = control; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
    for (const auto& r : rules_)
      if (p->objectName() == r.page) return &r;
  }
  return nullptr;
}

const ControlRule* KeyboardAccess::ruleOf(const QWidget* control) const {
  const QString name = control->objectName();
  if (name.isEmpty()) return nullptr;
  for (const QWidget* p = control; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
    for (std::size_t r = 0; r < rules_.size(); ++r) {
      if (p->objectName() != rules_[r].page) continue;
      for (std::size_t k = 0; k < rules_[r].controls.size(); ++k)
        if (patterns_[r][k].match(name).hasMatch()) return &rules_[r].controls[k];
    }
  }
  return nullptr;
}

void KeyboardAccess::nameControl(QWidget* control) {
  const ControlRule* rule = ruleOf(control);
  QString name = rule && rule->name ? rule->name(control) : derivedName(control);
  QString description;
  if (rule && rule->description) {
    description = rule->description(control);
  } else if (const QString shown = shownContent(control); !shown.isEmpty()) {
    description = shown;
  } else if (QGroupBox* group = groupOf(control)) {
    description = withoutMarks(group->title());
    if (description == name) description.clear();
  }
  if (control->accessibleName() != name) control->setAccessibleName(name);
  if (control->accessibleDescription() != description) control->setAccessibleDescription(description);
}

void KeyboardAccess::applyOrder(QWidget* window) {
  // A control hidden under another one (the records grid under the query
  // grid) takes no focus until it shows again.
  static const char* const kPolicy = "corvanta_coveredFocusPolicy";
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const QVariant policy = w->property(kPolicy);
    if (!policy.isValid()) continue;
    w->setFocusPolicy(Qt::FocusPolicy(policy.toInt()));
    w->setProperty(kPolicy, QVariant());
  }
  QList<QWidget*> covered;
  const QList<QWidget*> order = readingOrder(window, &covered);
  for (QWidget* w : covered) {
    w->setProperty(kPolicy, int(w->focusPolicy()));
    w->setFocusPolicy(Qt::NoFocus);
  }
  for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void KeyboardAccess::nameAll(QWidget* window) {
  // Every control, shown or not, and what a rule names without taking the
  // focus (a grid, a chart).
  for (QWidget* w : window->findChildren<QWidget*>())
    if (!w->isWindow() && (takesTab(w) || ruleOf(w))) nameControl(w);
}

void KeyboardAccess::refresh(QWidget* window) {
  if (!window) return;
  applyOrder(window);
  nameAll(window);
}

void KeyboardAccess::refreshNames() {
  if (main_) nameAll(main_);
  for (const auto& o : secondary_)
    if (o.window) nameAll(o.window);
}

void KeyboardAccess::focusFirstControl(QWidget* page) {
  for (QWidget* w : readingOrder(page)) {
    if (w->isEnabled()) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

QWidget* KeyboardAccess::focusRing(QWidget* window) const {
  for (const auto& r : rings_)
    if (r && r->parentWidget() == window) return r;
  return nullptr;
}

void KeyboardAccess::moveFocus(QWidget* from, bool next) {
  const QList<QWidget*> order = readingOrder(from->window());
  const int at = order.indexOf(from);
  if (at < 0 || order.isEmpty()) return;
  for (int step = 1; step < order.size(); ++step) {
    QWidget* w = order[(at + (next ? step : order.size() - step)) % order.size()];
    if (w->isEnabled()) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

bool KeyboardAccess::moveInGrid(QWidget* from, int key) {
  const PageRules* rules = rulesOf(from);
  if (!rules || rules->arrowGrid.isEmpty()) return false;
  const QRegularExpression& grid = grids_[std::size_t(rules - rules_.data())];
  if (!grid.match(from->objectName()).hasMatch()) return false;
  QWidget* window = from->window();
  const QPoint here = from->mapTo(window, from->rect().center());
  QWidget* best = nullptr;
  double bestScore = 0;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w == from || !w->isVisible() || !w->isEnabled() || !grid.match(w->objectName()).hasMatch()) continue;
    const QPoint d = w->mapTo(window, w->rect().center()) - here;
    int along = 0, across = 0;
    switch (key) {
      case Qt::Key_Left:
        along = -d.x();
        across = d.y();
        break;
      case Qt::Key_Right:
        along = d.x();
        across = d.y();
        break;
      case Qt::Key_Up:
        along = -d.y();
        across = d.x();
        break;
      default:
        along = d.y();
        across = d.x();
        break;
    }
    if (along <= 4) continue;
    // The next control straight on wins over a nearer one off to the side.
    const double score = along + 4.0 * std::abs(across);
    if (!best || score < bestScore) {
      best = w;
      bestScore = score;
    }
  }
  if (best) best->setFocus(Qt::TabFocusReason);
  return true;
}

void KeyboardAccess::showRing(QWidget* focus) {
  QWidget* window = focus->window();
  FocusRing* ring = nullptr;
  for (const auto& r : rings_)
    if (r && r->parentWidget() == window) ring = r;
  if (!ring) {
    ring = new FocusRing(window);
    rings_.emplace_back(ring);
  }
  QWidget* target = ringTarget(focus);
  const QRect place(target->mapTo(window, QPoint(0, 0)), target->size());
  ring->setGeometry(place.adjusted(-FocusRing::kOutset, -FocusRing::kOutset, FocusRing::kOutset, FocusRing::kOutset)
                        .intersected(window->rect()));
  ring->raise();
  ring->show();
}

void KeyboardAccess::hideRings() {
  for (const auto& r : rings_)
    if (r) r->hide();
}

void KeyboardAccess::onFocusChanged(QWidget* old, QWidget* now) {
  if (old && !old->isEnabled() && looksAfter(old->window())) {
    // Where the focus went may be disabled next (update, then restore): the
    // focus still belongs to the first.
    if (!disabledFocus_ || old != focusMovedTo_) disabledFocus_ = old;
    focusMovedTo_ = now;
  } else if (now != focusMovedTo_) {
    disabledFocus_ = nullptr;
  }
  if (!now || !looksAfter(now->window())) {
    hideRings();
    return;
  }
  nameControl(now);
  if (keyboardInUse_) {
    hideRings();
    showRing(now);
  }
}

bool KeyboardAccess::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::Show:
      // A window opened from one looked after (the analysis window) is looked
      // after too, and remembers where the focus was when it opened.
      if (widget->isWindow() && widget != main_ && widget->windowType() == Qt::Window &&
          !qobject_cast<QDialog*>(widget) && widget->parentWidget() && looksAfter(widget->parentWidget()->window()) &&
          !looksAfter(widget)) {
        secondary_.push_back({widget, QApplication::focusWidget()});
        prepare(widget);
        refresh(widget);
      }
      return false;
    case QEvent::Hide:
      if (widget->isWindow() && !event->spontaneous()) {
        for (auto it = secondary_.begin(); it != secondary_.end(); ++it) {
          if (it->window != widget) continue;
          QPointer<QWidget> back = it->returnTo;
          QPointer<QWidget> closed = it->window;
          secondary_.erase(it);
          // On the next turn, so a window only hidden to be shown again keeps the focus.
          QTimer::singleShot(0, this, [back, closed] {
            if (closed && closed->isVisible()) return;
            if (back && back->isVisible() && back->isEnabled()) {
              back->window()->activateWindow();
              back->setFocus(Qt::OtherFocusReason);
            }
          });
          break;
        }
      }
      return false;
    case QEvent::EnabledChange:
      if (widget == disabledFocus_ && widget->isEnabled() && widget->isVisible()) {
        QWidget* now = QApplication::focusWidget();
        disabledFocus_ = nullptr;
        if (!now || now == focusMovedTo_) widget->setFocus(Qt::OtherFocusReason);
      }
      return false;
    case QEvent::MouseButtonPress:
      disabledFocus_ = nullptr;
      if (keyboardInUse_) {
        keyboardInUse_ = false;
        hideRings();
      }
      return false;
    case QEvent::Move:
    case QEvent::Resize:
      if (keyboardInUse_ && QApplication::focusWidget() &&
          (widget == QApplication::focusWidget() || widget->isAncestorOf(QApplication::focusWidget())) &&
          looksAfter(widget->window()))
        showRing(QApplication::focusWidget());
      return false;
    case QEvent::KeyPress: break;
    default: return false;
  }

  // Keys pressed in a window looked after, before the control with the focus sees them.
  QWidget* window = widget->window();
  if (!looksAfter(window) || widget != QApplication::focusWidget()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool plain = mods == Qt::NoModifier;
  const auto showFocus = [this](QWidget* w) {
    keyboardInUse_ = true;
    if (QWidget* f = QApplication::focusWidget()) showRing(f);
    else showRing(w);
  };
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
      keyboardInUse_ = true;
      // The order of what shows now, just before the control moves on.
      applyOrder(window);
      const bool back = key->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
      const PageRules* rules = rulesOf(widget);
      if (back && rules && rules->tabTypingBoxes.contains(widget->objectName())) {
        // A box where Tab types a tab is left backwards with Shift+Tab.
        moveFocus(widget, false);
        return true;
      }
      return false;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!plain || key->isAutoRepeat() || !isPushLike(widget) || !widget->isEnabled()) return false;
      keyboardInUse_ = true;
      showRing(widget);
      static_cast<QAbstractButton*>(widget)->click();
      return true;
    case Qt::Key_Space:
      if (isPushLike(widget)) showFocus(widget);
      return false;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!plain || !moveInGrid(widget, key->key())) return false;
      showFocus(widget);
      return true;
    case Qt::Key_Escape:
      if (window == main_ || !plain) return false;
      window->close();
      return true;
    default: return false;
  }
}

}  // namespace corvanta::ui::access
