#pragma once
// The constant knowledge about the 49 numbers: their attributes, the zodiac order
// of a table year, and the catalogue of named number classes. The free
// functions answer for the program's standard table year 2018; a NumberTable
// answers the same questions for any other lunar year.
// Every text here (class names, families) is GBK bytes.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::model {

inline constexpr int kNumbers = 49;
inline constexpr int kSlots = 12;
inline constexpr int kTableYear = 2018;

enum class Wave { Red, Blue, Green };
// In the order the program lists them: 金 木 水 火 土.
enum class Element { Metal, Wood, Water, Fire, Earth };
// Cycle order 鼠 牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪 (0..11).
using Animal = int;

struct NumberAttributes {
  int number = 0;
  int head = 0, tail = 0, digitSum = 0, sumTail = 0;
  bool isBig = false, isOdd = false, isSumOdd = false, isSumBig = false, isTailBig = false;
  int segment = 0;
  int mod3 = 0, mod4 = 0, mod6 = 0, mod7 = 0;
  Wave wave = Wave::Red;
  int zodiacSlot = 0;  // 1..12
  Animal zodiac = 0;
  Element fiveElement = Element::Metal;
};

const NumberAttributes& attributes(int n);  // n in 1..49

// Names (GBK) of the enumerations.
const std::string& waveName(Wave w);        // 红 蓝 绿
const std::string& elementName(Element e);  // 金 木 水 火 土
const std::string& animalName(Animal a);    // 鼠 .. 猪
std::vector<Element> allElements();

// Zodiac order of the table year: slot k holds the animal of year 2018 - k + 1.
Animal animalOfSlot(int slot);
int slotOfAnimal(Animal a);
std::vector<int> numbersOfSlot(int slot);  // ascending; slot 1 also holds 49
Animal animalOfYear(int year);
// The five-element (nayin) class of the sexagenary year, and of number n in year Y.
Element nayinElement(int year);
Element numberElement(int n, int year);
// The zodiac and element of number n in the lunar year that began in Gregorian
// year `lunarYear`: 01 is the year's own animal and each next number the animal
// one year earlier (13, 25, 37 and 49 share 01's animal); the element is the
// nayin class of that earlier year. The records' stored 特肖 and 五行 follow it.
Animal zodiacOfNumberInLunarYear(int n, int lunarYear);
Element elementOfNumberInLunarYear(int n, int lunarYear);
// Element of an animal (fixed for all years).
Element animalElement(Animal a);

struct NumberClass {
  std::string name;          // exact display name, e.g. "红波", "东　码"
  std::string family;        // its ClassFamily, e.g. "波色类"
  std::vector<int> members;  // ascending
};

// The whole catalogue, family by family in reference order.
const std::vector<NumberClass>& catalogue();
// A class by its exact GBK name, or nullptr.
const NumberClass* findClass(std::string_view gbkName);
// Same, the name given in UTF-8 (for code that spells names in source).
const NumberClass& classNamed(std::string_view utf8Name);
std::vector<const NumberClass*> classesOfFamily(std::string_view gbkFamily);

// "01 02 07": numbers as two digits, separated by single spaces (GBK/ASCII).
std::string numberList(const std::vector<int>& numbers);

// The fixed multi-line reference text of the number-attributes page (GBK, CR LF).
const std::string& referenceText();

// The number table of one lunar year (named by the Gregorian year in which it
// began): every number's zodiac animal and five-element class by the rules
// above (01 is the year's own animal, each next slot the animal one year
// earlier; the element of n is the nayin class of year - n + 1), and the
// catalogue of classes built on them. Only the zodiac animals, the number
// elements and the classes made of them differ from year to year; slots,
// waves, digits and the 码类 groupings never do. numberTable(2018) gives
// exactly the values of the free functions above.
class NumberTable {
 public:
  explicit NumberTable(int year);
  NumberTable(const NumberTable&) = delete;
  NumberTable& operator=(const NumberTable&) = delete;

  int year() const { return year_; }
  const NumberAttributes& attributes(int n) const;  // n in 1..49
  Animal animalOfSlot(int slot) const;              // slot in 1..12
  int slotOfAnimal(Animal a) const;
  Animal zodiacOf(int n) const { return attributes(n).zodiac; }
  Element elementOf(int n) const { return attributes(n).fiveElement; }

  const std::vector<NumberClass>& catalogue() const { return catalogue_; }
  const NumberClass* findClass(std::string_view gbkName) const;
  const NumberClass& classNamed(std::string_view utf8Name) const;
  std::vector<const NumberClass*> classesOfFamily(std::string_view gbkFamily) const;

 private:
  int year_;
  std::array<NumberAttributes, kNumbers + 1> attributes_{};
  std::vector<NumberClass> catalogue_;
};

// The table of a year, built on first use and kept for the life of the program
// (safe to call from several threads).
const NumberTable& numberTable(int year);
// The table of the standard table year 2018.
const NumberTable& standardTable();
// How the program names the table of a year in its window: "2025年（蛇年）号码表" (GBK).
std::string tableName(int year);

// The reference text laid out from a year's table: identical to referenceText()
// for 2018. Its 五行类 section lists the number elements of the table year and
// of the fourteen years before it.
std::string referenceText(const NumberTable& table);

}  // namespace corvanta::model
