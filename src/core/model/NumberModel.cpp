/*
 * Builds, for one lunar year, the attributes of each number from 1 to 49 and the catalogue of
 * named number classes made from them, and hands both out through NumberTable. The NumberTable
 * constructor runs buildTable first, then buildCatalogue on its result, filtering every class's
 * members from that attribute table. numberTable keeps one table per year for the life of the
 * program, and the free attribute, slot and catalogue lookups answer from standardTable, the
 * kTableYear entry. Every name starts as a UTF-8 literal and is turned into GBK bytes by gbk.
 */
#include "model/NumberModel.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

#include "text/Gbk.h"

namespace corvanta::model {
namespace {
using text::gbk;

// Converts each UTF-8 literal to GBK once and keeps the given order, so an enumeration's integer
// value can index its name.
std::vector<std::string> gbkList(std::initializer_list<const char*> utf8) {
  std::vector<std::string> out;
  for (const char* s : utf8) out.push_back(gbk(s));
  return out;
}

// Built on the first call and kept; the index is the Animal cycle value, so 鼠 is 0 and 猪 is 11.
const std::vector<std::string>& animalNames() {
  static const auto v = gbkList({"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"});
  return v;
}

// Wave colours, fixed for all years.
constexpr std::array<int, 17> kRed{1, 2, 7, 8, 12, 13, 18, 19, 23, 24, 29, 30, 34, 35, 40, 45, 46};
// A number in neither kRed nor kBlue is green: 17 red and 16 blue leave 16 green of the 49.
constexpr std::array<int, 16> kBlue{3, 4, 9, 10, 14, 15, 20, 25, 26, 31, 36, 37, 41, 42, 47, 48};

// The thirty nayin pairs of a sexagenary cycle that starts in 1984.
constexpr std::array<Element, 30> kNayin{Element::Metal, Element::Fire,  Element::Wood,  Element::Earth,
                                         Element::Metal, Element::Fire,  Element::Water, Element::Earth,
                                         Element::Metal, Element::Wood,  Element::Water, Element::Earth,
                                         Element::Fire,  Element::Wood,  Element::Water, Element::Metal,
                                         Element::Fire,  Element::Wood,  Element::Earth, Element::Metal,
                                         Element::Fire,  Element::Water, Element::Earth, Element::Metal,
                                         Element::Wood,  Element::Water, Element::Earth, Element::Fire,
                                         Element::Wood,  Element::Water};

// Element of each animal in cycle order.
constexpr std::array<Element, 12> kAnimalElement{Element::Water, Element::Earth, Element::Wood,  Element::Wood,
                                                 Element::Earth, Element::Fire,  Element::Fire,  Element::Earth,
                                                 Element::Metal, Element::Metal, Element::Earth, Element::Water};

using AttributeTable = std::array<NumberAttributes, kNumbers + 1>;

// Slot 0 stays default-initialized so that numbers index themselves. For 37: head 3, tail 7,
// digitSum 10, sumTail 0, big, odd, sum even, sum big (10 >= 7), tail big, segment 6, mod7 2,
// zodiacSlot 1. Only zodiac and fiveElement depend on the year.
AttributeTable buildTable(int year) {
  std::array<NumberAttributes, kNumbers + 1> t{};
  for (int n = 1; n <= kNumbers; ++n) {
    auto& a = t[n];
    a.number = n;
    a.head = n / 10;
    a.tail = n % 10;
    a.digitSum = a.head + a.tail;
    a.sumTail = a.digitSum % 10;
    a.isBig = n >= 25;
    a.isOdd = n % 2 == 1;
    a.isSumOdd = a.digitSum % 2 == 1;
    a.isSumBig = a.digitSum >= 7;
    a.isTailBig = a.tail >= 5;
    // Segments are runs of seven: 1..7 is segment 1 and 43..49 is segment 7.
    a.segment = (n - 1) / 7 + 1;
    a.mod3 = n % 3;
    a.mod4 = n % 4;
    a.mod6 = n % 6;
    a.mod7 = n % 7;
    if (std::find(kRed.begin(), kRed.end(), n) != kRed.end()) a.wave = Wave::Red;
    else if (std::find(kBlue.begin(), kBlue.end(), n) != kBlue.end()) a.wave = Wave::Blue;
    else a.wave = Wave::Green;
    // Slots repeat every twelve numbers, so 1, 13, 25, 37 and 49 all take slot 1.
    a.zodiacSlot = (n - 1) % kSlots + 1;
    a.zodiac = zodiacOfNumberInLunarYear(n, year);
    a.fiveElement = elementOfNumberInLunarYear(n, year);
  }
  return t;
}

}  // namespace

const NumberAttributes& attributes(int n) { return standardTable().attributes(n); }

// Indexes by the enum's value, so the list must stay in the order Red, Blue, Green.
const std::string& waveName(Wave w) {
  static const auto v = gbkList({"红", "蓝", "绿"});
  return v[static_cast<int>(w)];
}

// Indexes by the enum's value, so the list must stay in the order Metal, Wood, Water, Fire, Earth.
const std::string& elementName(Element e) {
  static const auto v = gbkList({"金", "木", "水", "火", "土"});
  return v[static_cast<int>(e)];
}

// at() throws std::out_of_range for an Animal outside 0..11.
const std::string& animalName(Animal a) { return animalNames().at(a); }

// Empty input gives an empty string; the space goes before each number but the first, so there is
// no trailing space.
std::string numberList(const std::vector<int>& numbers) {
  std::string s;
  for (int n : numbers) {
    if (!s.empty()) s += ' ';
    s += text::twoDigits(n);
  }
  return s;
}

std::vector<Element> allElements() {
  return {Element::Metal, Element::Wood, Element::Water, Element::Fire, Element::Earth};
}

// The added 12 and second modulo turn C++'s negative remainder for years before 1984 into 0..11:
// 1983 gives (-1 + 12) % 12 = 11, 猪; 2018 gives 34 % 12 = 10, 狗.
Animal animalOfYear(int year) {
  // 1984 was a year of the rat (cycle position 0).
  return ((year - 1984) % 12 + 12) % 12;
}

Animal animalOfSlot(int slot) { return standardTable().animalOfSlot(slot); }

int slotOfAnimal(Animal a) { return standardTable().slotOfAnimal(a); }

// Steps by twelve from the slot itself: slot 1 gives 1 13 25 37 49, slot 12 gives 12 24 36 48.
std::vector<int> numbersOfSlot(int slot) {
  std::vector<int> v;
  for (int n = slot; n <= kNumbers; n += kSlots) v.push_back(n);
  return v;
}

// Position in the sixty-year cycle, kept in 0..59 for earlier years too; two consecutive years
// share one entry, so 1984 and 1985 give Metal and 1986 gives kNayin[1], Fire.
Element nayinElement(int year) {
  const int p = ((year - 1984) % 60 + 60) % 60;
  return kNayin[p / 2];
}

// Number n counts back n - 1 years: in 2018, number 1 takes 2018's class and number 3 takes
// 2016's.
Element numberElement(int n, int year) { return nayinElement(year - n + 1); }

Element animalElement(Animal a) { return kAnimalElement.at(a); }

// The same counting back: in 2018, number 13 maps to 2006, twelve years earlier, and so shares
// 01's animal 狗.
Animal zodiacOfNumberInLunarYear(int n, int lunarYear) { return animalOfYear(lunarYear - n + 1); }

Element elementOfNumberInLunarYear(int n, int lunarYear) { return numberElement(n, lunarYear); }

namespace {

// The numbers whose attributes (of the table being built) satisfy pred.
template <typename Pred>
std::vector<int> membersWhere(const AttributeTable& table, Pred pred) {
  // Scans 1..49 in order, which keeps every member list ascending as NumberClass expects.
  std::vector<int> v;
  for (int n = 1; n <= kNumbers; ++n)
    if (pred(table[n])) v.push_back(n);
  return v;
}

// The six animal halves (first name, second name, animals of the first half).
struct AnimalHalves {
  const char* first;
  const char* second;
  std::array<Animal, 6> firstAnimals;
};
// Cycle indices: 0鼠 1牛 2虎 3兔 4龙 5蛇 6马 7羊 8猴 9鸡 10狗 11猪
constexpr std::array<AnimalHalves, 6> kHalves{{
    {"天肖", "地肖", {1, 3, 4, 6, 8, 11}},
    {"前肖", "后肖", {0, 1, 2, 3, 4, 5}},
    {"家畜", "野兽", {1, 6, 7, 9, 10, 11}},
    {"阴肖", "阳肖", {0, 4, 5, 6, 10, 11}},
    {"吉肖", "凶肖", {3, 4, 5, 6, 7, 9}},
    {"单笔画生肖", "双笔画生肖", {0, 4, 5, 6, 9, 11}},
}};

// Only the first half's animals are listed; the second half is every other animal, by the negated
// test in buildCatalogue.
bool inHalf(const AnimalHalves& h, Animal a) {
  return std::find(h.firstAnimals.begin(), h.firstAnimals.end(), a) != h.firstAnimals.end();
}

// The catalogue written out as data, family by family in catalogue order (the
// order the reference text and the tips list them in): one line or loop per
// class family, which reads best in one place.
std::vector<NumberClass> buildCatalogue(const AttributeTable& table) {
  // Binds the table so that each filter below needs only its predicate.
  auto numbersWhere = [&table](auto pred) { return membersWhere(table, pred); };
  std::vector<NumberClass> c;
  // Appends in call order, so the order of the calls below is the catalogue order that findClass
  // and classesOfFamily scan; with a repeated name findClass would return the first.
  auto add = [&](const std::string& family, const std::string& name, std::vector<int> members) {
    c.push_back({name, family, std::move(members)});
  };
  auto fam = [](const char* s) { return gbk(s); };

  const auto tailF = fam("尾数类");
  for (int k = 0; k <= 9; ++k)
    add(tailF, std::to_string(k) + gbk("尾"), numbersWhere([k](auto& a) { return a.tail == k; }));
  const auto sumTailF = fam("合尾类");
  for (int k = 0; k <= 9; ++k)
    add(sumTailF, std::to_string(k) + gbk("合尾"), numbersWhere([k](auto& a) { return a.sumTail == k; }));
  const auto sumF = fam("合数类");
  // Digit sums run from 1 (01 and 10) to 13 (49), so k covers every sum; names are two digits,
  // such as 01合.
  for (int k = 1; k <= 13; ++k)
    add(sumF, text::twoDigits(k) + gbk("合"), numbersWhere([k](auto& a) { return a.digitSum == k; }));
  const auto elemF = fam("五行类");
  for (auto e : allElements())
    add(elemF, elementName(e) + gbk("号"), numbersWhere([e](auto& a) { return a.fiveElement == e; }));
  for (auto e : allElements())
    add(elemF, elementName(e) + gbk("肖"), numbersWhere([e](auto& a) { return animalElement(a.zodiac) == e; }));
  const auto zodF = fam("生肖类");
  for (int k = 1; k <= kSlots; ++k)
    add(zodF, text::twoDigits(k) + gbk("肖"), numbersWhere([k](auto& a) { return a.zodiacSlot == k; }));
  // One class per animal, named by the animal alone, holding the numbers whose zodiac in this
  // table year is that animal.
  for (Animal an = 0; an < 12; ++an) add(zodF, animalName(an), numbersWhere([an](auto& a) { return a.zodiac == an; }));
  // Each pair splits all 49 numbers: the second class is the exact complement of the first.
  for (const auto& h : kHalves) {
    add(zodF, gbk(h.first), numbersWhere([&h](auto& a) { return inHalf(h, a.zodiac); }));
    add(zodF, gbk(h.second), numbersWhere([&h](auto& a) { return !inHalf(h, a.zodiac); }));
  }
  const auto segF = fam("段数类");
  for (int k = 1; k <= 7; ++k)
    add(segF, std::to_string(k) + gbk("段"), numbersWhere([k](auto& a) { return a.segment == k; }));
  const auto headF = fam("头数（门数）类");
  for (int k = 0; k <= 4; ++k)
    add(headF, std::to_string(k) + gbk("头"), numbersWhere([k](auto& a) { return a.head == k; }));
  const auto halfHeadF = fam("半头类");
  for (int k = 0; k <= 4; ++k) {
    add(halfHeadF, std::to_string(k) + gbk("头单"), numbersWhere([k](auto& a) { return a.head == k && a.isOdd; }));
    add(halfHeadF, std::to_string(k) + gbk("头双"), numbersWhere([k](auto& a) { return a.head == k && !a.isOdd; }));
  }
  const auto waveF = fam("波色类");
  for (auto w : {Wave::Red, Wave::Blue, Wave::Green})
    add(waveF, waveName(w) + gbk("波"), numbersWhere([w](auto& a) { return a.wave == w; }));
  const auto halfWaveF = fam("半波类");
  for (auto w : {Wave::Red, Wave::Blue, Wave::Green}) {
    add(halfWaveF, waveName(w) + gbk("单"), numbersWhere([w](auto& a) { return a.wave == w && a.isOdd; }));
    add(halfWaveF, waveName(w) + gbk("双"), numbersWhere([w](auto& a) { return a.wave == w && !a.isOdd; }));
  }
  const auto halfOddF = fam("半单双");
  add(halfOddF, gbk("小单"), numbersWhere([](auto& a) { return !a.isBig && a.isOdd; }));
  add(halfOddF, gbk("小双"), numbersWhere([](auto& a) { return !a.isBig && !a.isOdd; }));
  add(halfOddF, gbk("大单"), numbersWhere([](auto& a) { return a.isBig && a.isOdd; }));
  add(halfOddF, gbk("大双"), numbersWhere([](auto& a) { return a.isBig && !a.isOdd; }));
  struct Mod {
    const char* family;
    int m;
    // Pointer to the attribute holding n % m, read as a.*md.field in the filter; the names come
    // out as 3余0, 3余1 and so on.
    int NumberAttributes::*field;
  };
  for (const Mod& md : {Mod{"模三类", 3, &NumberAttributes::mod3}, Mod{"模四类", 4, &NumberAttributes::mod4},
                        Mod{"模六类", 6, &NumberAttributes::mod6}, Mod{"模七类", 7, &NumberAttributes::mod7}}) {
    const auto f = fam(md.family);
    for (int k = 0; k < md.m; ++k)
      add(f, std::to_string(md.m) + gbk("余") + std::to_string(k),
          numbersWhere([&md, k](auto& a) { return a.*md.field == k; }));
  }
  struct Pair {
    const char* family;
    const char* yes;
    const char* no;
    bool NumberAttributes::*flag;
    // When false, the "no" class is added first, so 小 is listed before 大.
    bool yesFirst;
  };
  for (const Pair& p : {Pair{"单双类", "单", "双", &NumberAttributes::isOdd, true},
                        Pair{"合单双", "合单", "合双", &NumberAttributes::isSumOdd, true},
                        Pair{"大小类", "大", "小", &NumberAttributes::isBig, false},
                        Pair{"大小尾", "大尾", "小尾", &NumberAttributes::isTailBig, false},
                        Pair{"合大小", "合大", "合小", &NumberAttributes::isSumBig, false}}) {
    const auto f = fam(p.family);
    auto yes = numbersWhere([&p](auto& a) { return a.*p.flag; });
    auto no = numbersWhere([&p](auto& a) { return !(a.*p.flag); });
    if (p.yesFirst) {
      add(f, gbk(p.yes), yes);
      add(f, gbk(p.no), no);
    } else {
      add(f, gbk(p.no), no);
      add(f, gbk(p.yes), yes);
    }
  }
  const auto codeF = fam("码类");
  auto range = [](std::initializer_list<std::pair<int, int>> rs) {
    std::vector<int> v;
    for (auto [a, b] : rs)
      for (int n = a; n <= b; ++n) v.push_back(n);
    std::sort(v.begin(), v.end());
    return v;
  };
  add(codeF, gbk("东　码"), range({{31, 42}}));
  add(codeF, gbk("南　码"), range({{19, 30}}));
  add(codeF, gbk("西　码"), range({{7, 18}}));
  add(codeF, gbk("北　码"), range({{1, 6}, {43, 49}}));
  add(codeF, gbk("前落码"), range({{1, 8}, {17, 24}, {33, 40}}));
  add(codeF, gbk("后落码"), range({{9, 16}, {25, 32}, {41, 49}}));
  // Lays 1..49 on a 7 by 7 grid row by row: 1 is the top-left corner and 25 is the centre, at row
  // 3, column 3.
  auto grid = [](int n) { return std::pair{(n - 1) / 7, (n - 1) % 7}; };
  // The grid's border, rows 0 and 6 and columns 0 and 6; 9, at row 1 and column 1, is therefore
  // 内围码.
  auto outer = [&](int n) {
    auto [r, col] = grid(n);
    return r == 0 || r == 6 || col == 0 || col == 6;
  };
  // Rows 0..2 plus the middle row from the centre rightwards: 1..21 and 25..28, 25 numbers.
  auto upper = [&](int n) {
    auto [r, col] = grid(n);
    return r <= 2 || (r == 3 && col >= 3);
  };
  // The first four columns of the top three rows, then the first three columns below them: 12 + 12
  // = 24 numbers.
  auto left = [&](int n) {
    auto [r, col] = grid(n);
    return r <= 2 ? col <= 3 : col <= 2;
  };
  auto where = [](auto pred) {
    std::vector<int> v;
    for (int n = 1; n <= kNumbers; ++n)
      if (pred(n)) v.push_back(n);
    return v;
  };
  add(codeF, gbk("内围码"), where([&](int n) { return !outer(n); }));
  add(codeF, gbk("外围码"), where(outer));
  add(codeF, gbk("楼上码"), where(upper));
  add(codeF, gbk("楼下码"), where([&](int n) { return !upper(n); }));
  add(codeF, gbk("左边码"), where(left));
  add(codeF, gbk("右边码"), where([&](int n) { return !left(n); }));
  return c;
}

}  // namespace

const std::vector<NumberClass>& catalogue() { return standardTable().catalogue(); }

const NumberClass* findClass(std::string_view gbkName) { return standardTable().findClass(gbkName); }

const NumberClass& classNamed(std::string_view utf8Name) { return standardTable().classNamed(utf8Name); }

std::vector<const NumberClass*> classesOfFamily(std::string_view gbkFamily) {
  return standardTable().classesOfFamily(gbkFamily);
}

// catalogue_ is built from attributes_, so this relies on attributes_ being declared before
// catalogue_, which fixes the initialization order.
NumberTable::NumberTable(int year)
    : year_(year), attributes_(buildTable(year)), catalogue_(buildCatalogue(attributes_)) {}

const NumberAttributes& NumberTable::attributes(int n) const {
  if (n < 1 || n > kNumbers) throw std::out_of_range("number outside 1..49");
  return attributes_[n];
}

// Numbers 1..12 hold slots 1..12, so the animal of slot k is that of number k.
Animal NumberTable::animalOfSlot(int slot) const {
  if (slot < 1 || slot > kSlots) throw std::out_of_range("zodiac slot outside 1..12");
  return attributes_[slot].zodiac;
}

// Returns 0 when no slot holds the animal, as for a value outside 0..11.
int NumberTable::slotOfAnimal(Animal a) const {
  for (int k = 1; k <= kSlots; ++k)
    if (attributes_[k].zodiac == a) return k;
  return 0;
}

const NumberClass* NumberTable::findClass(std::string_view gbkName) const {
  // The catalogue is small (about 180 classes) and looked up by name a few
  // hundred times when a page is built: a plain search is enough.
  for (const auto& c : catalogue_)
    if (c.name == gbkName) return &c;
  return nullptr;
}

// Converts to GBK before searching; an unknown name throws std::out_of_range carrying the UTF-8
// spelling.
const NumberClass& NumberTable::classNamed(std::string_view utf8Name) const {
  const auto* c = findClass(gbk(utf8Name));
  if (!c) throw std::out_of_range("no number class named " + std::string(utf8Name));
  return *c;
}

// Pointers into catalogue_, in catalogue order; they live as long as the table does.
std::vector<const NumberClass*> NumberTable::classesOfFamily(std::string_view gbkFamily) const {
  std::vector<const NumberClass*> v;
  for (const auto& c : catalogue_)
    if (c.family == gbkFamily) v.push_back(&c);
  return v;
}

const NumberTable& numberTable(int year) {
  static std::mutex lock;
  static std::map<int, std::unique_ptr<const NumberTable>> tables;
  std::lock_guard guard(lock);
  // operator[] inserts a null entry for a new year, and the table is built while the lock is held,
  // so one year is never built twice. Map nodes never move, so the returned references stay valid.
  // If the constructor throws, the entry stays null and the next call builds it again.
  auto& t = tables[year];
  if (!t) t = std::make_unique<const NumberTable>(year);
  return *t;
}

// For 2018 this gives 2018年（狗年）号码表.
std::string tableName(int year) {
  return std::to_string(year) + gbk("年（") + animalName(animalOfYear(year)) + gbk("年）号码表");
}

// Binds once, through static-local initialization, so later calls skip numberTable's lock and map
// lookup.
const NumberTable& standardTable() {
  static const NumberTable& t = numberTable(kTableYear);
  return t;
}

}  // namespace corvanta::model
