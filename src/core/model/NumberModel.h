#pragma once
// The constant knowledge about the 49 numbers: their attributes, the zodiac order
// of the table year 2018, and the catalogue of named number classes.
// Every text here (class names, families) is GBK bytes.
#include <array>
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
const std::string& waveName(Wave w);         // 红 蓝 绿
const std::string& elementName(Element e);   // 金 木 水 火 土
const std::string& animalName(Animal a);     // 鼠 .. 猪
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
  std::string name;    // exact display name, e.g. "红波", "东　码"
  std::string family;  // its ClassFamily, e.g. "波色类"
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

}  // namespace corvanta::model
