#pragma once
// Where an edited text can still differ from a reference text it once equalled,
// worked out from the edits alone: the reference's first head() and last tail()
// characters are known to stand unchanged at the start and end of the text.
// Only the span between them ever needs comparing, so asking "is the text
// still the reference?" after a key costs the size of what was edited, not
// the size of the text.
#include <algorithm>
#include <cstddef>

namespace corvanta::memo {

class ChangedSpan {
 public:
  // A text equal to a reference of `length` characters.
  explicit ChangedSpan(std::size_t length = 0) { reset(length); }
  void reset(std::size_t length) {
    head_ = length;
    tail_ = 0;
    length_ = referenceLength_ = length;
  }
  // `removed` characters at `position` were replaced by `added` ones, and the
  // text is now `newLength` long. An edit reported larger than it was costs
  // only a longer comparison; a report that does not add up to `newLength`
  // (a change the report did not cover) leaves nothing after `position`
  // known.
  void change(std::size_t position, std::size_t removed, std::size_t added, std::size_t newLength) {
    position = std::min(position, length_);
    removed = std::min(removed, length_ - position);
    const bool addsUp = length_ - removed + added == newLength;
    head_ = std::min({head_, position, newLength});
    tail_ = addsUp ? std::min(tail_, length_ - position - removed) : 0;
    length_ = newLength;
  }
  // Nothing about the text is known any more.
  void forget() { head_ = tail_ = 0; }
  // The text cannot equal the reference: their lengths differ.
  bool lengthsDiffer() const { return length_ != referenceLength_; }
  std::size_t head() const { return head_; }
  std::size_t tail() const { return tail_; }
  std::size_t length() const { return length_; }
  std::size_t referenceLength() const { return referenceLength_; }
  // Whether the text is known to equal the reference.
  bool same() const { return !lengthsDiffer() && head_ + tail_ == length_; }
  // A comparison of the two spans found their first `equalHead` and last
  // `equalTail` characters equal (all of them when the spans are equal).
  void compared(std::size_t equalHead, std::size_t equalTail) {
    const std::size_t room = std::min(length_, referenceLength_) - head_ - tail_;
    equalHead = std::min(equalHead, room);
    head_ += equalHead;
    tail_ += std::min(equalTail, room - equalHead);
  }

 private:
  std::size_t head_ = 0, tail_ = 0;
  std::size_t length_ = 0, referenceLength_ = 0;
};

}  // namespace corvanta::memo
