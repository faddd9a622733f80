// The DOS command tail split into words: separators, quotes, and backslashes before quotes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/command_tail.h"

namespace {

struct tail_case {
  const char* tail;
  std::vector<std::string> words;
  const char* past = "";  // bytes that lie after the tail, past its size: never read
};

const tail_case tail_cases[] = {
    // blanks and tabs separate, any number of them, leading and trailing too
    {"", {}},
    {"   \t ", {}},
    {" 3 + 4", {"3", "+", "4"}},
    {"\t3\t\t+  4 ", {"3", "+", "4"}},
    {" *", {"*"}},
    // double quotes group and are dropped; a pair gives an empty word
    {" \"a b\" c", {"a b", "c"}},
    {" a\"b c\"d", {"ab cd"}},
    {" \"\"", {""}},
    {" \"\" \"\" x", {"", "", "x"}},
    {" \"\t\"", {"\t"}},
    {" \"open to the end", {"open to the end"}},
    // inside quotes, two quotes give one and end the quoted part
    {" \"a\"\"b\" c", {"a\"b c"}},
    {" \"a\"\"b c", {"a\"b", "c"}},
    // backslashes are themselves except before a quote
    {" a\\b", {"a\\b"}},
    {" a\\\\b c\\", {"a\\\\b", "c\\"}},
    {" C:\\DOS\\ x", {"C:\\DOS\\", "x"}},
    // 2n backslashes and a quote: n backslashes, the quote groups
    {" a\\\\\"b c\"", {"a\\b c"}},
    {" \\\\\\\\\"x y\"", {"\\\\x y"}},
    // 2n + 1 backslashes and a quote: n backslashes and a literal quote
    {" a\\\"b c", {"a\"b", "c"}},
    {" a\\\\\\\"b", {"a\\\"b"}},
    {" \"a \\\" b\"", {"a \" b"}},
    // the tail ends at its size, whatever lies after it: a quote there doubles no closing quote
    // and follows no backslash
    {" \"a\"", {"a"}, "\" b"},
    {" a\\", {"a\\"}, "\"b"},
};

std::vector<std::string> split(const char* tail, const char* past) {
  const std::size_t size = std::strlen(tail);
  const std::string text = std::string(tail) + past;
  std::vector<char> storage(2 * size + 1);
  std::vector<char*> words(most_words(size) + 1);
  const std::size_t count = split_command_tail(text.data(), size, storage.data(), words.data());
  return {words.data(), words.data() + count};
}

TEST(CommandTail, Table) {
  for (const tail_case& c : tail_cases) {
    EXPECT_EQ(split(c.tail, c.past), c.words)
        << "tail: [" << c.tail << "], then past its size [" << c.past << "]";
  }
}

// The room the DOS start-up gives for a tail of 127 bytes is enough for the most words and
// bytes such a tail can hold.
TEST(CommandTail, FullestTailsFitTheirRoom) {
  const std::string words(127, 'x');
  std::string separated;
  for (int i = 0; i < 64; ++i) separated += i == 0 ? "x" : " x";
  std::string empty_words;
  while (empty_words.size() + 3 <= 127) empty_words += "\"\" ";
  for (const std::string& tail : {words, separated, empty_words}) {
    std::vector<char> storage(2 * tail.size(), '#');
    std::vector<char*> vector(most_words(tail.size()));
    const std::size_t count = split_command_tail(tail.data(), tail.size(), storage.data(),
                                                 vector.data());
    ASSERT_LE(count, vector.size());
    ASSERT_GE(count, 1u);
    EXPECT_LE(vector[count - 1] + std::strlen(vector[count - 1]) + 1,
              storage.data() + storage.size());
  }
}

}  // namespace
