#pragma once
// The bracket filter of the statistics counter: bracketed spans (periods such
// as "(2018001期)", the marks of an earlier report) are removed from the text
// before counting. GBK bytes in and out.
//
// The 14 bracket pairs are handled one after the other: 【】 （） 〔〕 () [] {} <>
// 《》 〖〗 〈〉 ［］ ｛｝ 「」 『』. For each pair, while the text holds an opening
// bracket followed somewhere by a closing one: take the first opening bracket and
// the first closing bracket after it, and delete every occurrence of that span's
// text from the whole text (one left-to-right pass over the text as it was). A
// closing bracket standing before every opening bracket is skipped; a bracket
// without a partner stays.
//
// Done literally that is one whole-text pass per distinct span; this reads the
// text once per pair, left to right, cell by cell, and gives the same text, in
// time and memory in proportion to the text (see BracketFilter.cpp).
#include <string>
#include <string_view>

namespace corvanta::stats {

std::string filterBrackets(std::string gbkText);

}  // namespace corvanta::stats
