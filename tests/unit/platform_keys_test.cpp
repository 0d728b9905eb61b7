// The key decoder against the byte sequences real terminals send, with time as an input.
#include <gtest/gtest.h>
#include <term.h>

#include <string>
#include <vector>

#include "platform/KeyDecoder.h"
#include "platform/Keys.h"

namespace velox {
namespace {

using std::chrono::milliseconds;
using TimePoint = KeyDecoder::TimePoint;

const TimePoint t0 = TimePoint{} + std::chrono::hours(1);

// All keys the decoder gives for `bytes` fed at once, after the Escape wait has passed.
std::vector<std::string> DecodeAll(KeyDecoder& d, const std::string& bytes) {
  d.Feed(bytes.data(), bytes.size(), t0);
  std::vector<std::string> keys;
  while (auto k = d.Next(t0 + milliseconds(100))) keys.push_back(*k);
  return keys;
}

std::vector<std::string> DecodeAll(const std::string& bytes) {
  KeyDecoder d;
  return DecodeAll(d, bytes);
}

std::string Show(const std::vector<std::string>& keys) {
  std::string s;
  for (const std::string& k : keys) {
    s += '[';
    for (unsigned char c : k) s += std::to_string(c) + ' ';
    s += ']';
  }
  return s;
}

struct SequenceCase {
  const char* terminal;
  const char* bytes;
  std::string key;
};

TEST(KeyDecoder, SequencesOfRealTerminals) {
  using namespace keys;
  const SequenceCase cases[] = {
      // xterm, normal and application cursor mode, and its modified forms.
      {"xterm", "\x1b[A", kUp},
      {"xterm", "\x1b[B", kDown},
      {"xterm", "\x1b[C", kRight},
      {"xterm", "\x1b[D", kLeft},
      {"xterm", "\x1bOA", kUp},
      {"xterm", "\x1bOB", kDown},
      {"xterm", "\x1bOC", kRight},
      {"xterm", "\x1bOD", kLeft},
      {"xterm", "\x1b[H", kHome},
      {"xterm", "\x1b[F", kEnd},
      {"xterm", "\x1bOH", kHome},
      {"xterm", "\x1bOF", kEnd},
      {"xterm", "\x1b[2~", kIns},
      {"xterm", "\x1b[3~", kDel},
      {"xterm", "\x1b[5~", kPgUp},
      {"xterm", "\x1b[6~", kPgDn},
      {"xterm", "\x1bOP", F(1)},
      {"xterm", "\x1bOQ", F(2)},
      {"xterm", "\x1bOR", F(3)},
      {"xterm", "\x1bOS", F(4)},
      {"xterm", "\x1b[15~", F(5)},
      {"xterm", "\x1b[17~", F(6)},
      {"xterm", "\x1b[18~", F(7)},
      {"xterm", "\x1b[19~", F(8)},
      {"xterm", "\x1b[20~", F(9)},
      {"xterm", "\x1b[21~", F(10)},
      {"xterm", "\x1b[1;5A", kUp},
      {"xterm", "\x1b[1;2D", kLeft},
      {"xterm", "\x1b[1;3H", kHome},
      {"xterm", "\x1b[3;5~", kDel},
      {"xterm", "\x1b[1;2P", F(1)},
      {"xterm", "\x1b[15;2~", F(5)},
      {"xterm", "\x1b[21;5~", F(10)},
      {"xterm", "\x1bO5P", F(1)},
      {"xterm keypad", "\x1bOM", kEnter},
      {"xterm keypad", "\x1bOp", "0"},
      {"xterm keypad", "\x1bOy", "9"},
      {"xterm keypad", "\x1bOk", "+"},
      {"xterm keypad", "\x1bOn", "."},
      // VT220: Find, Select and the editing keypad.
      {"vt220", "\x1b[1~", kHome},
      {"vt220", "\x1b[4~", kEnd},
      {"vt220", "\x1b[2~", kIns},
      {"vt220", "\x1b[3~", kDel},
      {"vt220", "\x1b[5~", kPgUp},
      {"vt220", "\x1b[6~", kPgDn},
      {"vt220", "\x1bOP", F(1)},
      {"vt220", "\x1b[17~", F(6)},
      // rxvt: its own Home and End, F1 to F5 as CSI 11 to 15, modifiers as $ ^ @.
      {"rxvt", "\x1b[7~", kHome},
      {"rxvt", "\x1b[8~", kEnd},
      {"rxvt", "\x1b[11~", F(1)},
      {"rxvt", "\x1b[12~", F(2)},
      {"rxvt", "\x1b[13~", F(3)},
      {"rxvt", "\x1b[14~", F(4)},
      {"rxvt", "\x1b[15~", F(5)},
      {"rxvt", "\x1b[2$", kIns},
      {"rxvt", "\x1b[11^", F(1)},
      {"rxvt", "\x1b[3@", kDel},
      {"rxvt", "\x1b[a", kUp},
      {"rxvt", "\x1bOd", kLeft},
      // The Linux console.
      {"linux", "\x1b[[A", F(1)},
      {"linux", "\x1b[[B", F(2)},
      {"linux", "\x1b[[C", F(3)},
      {"linux", "\x1b[[D", F(4)},
      {"linux", "\x1b[[E", F(5)},
      {"linux", "\x1b[1~", kHome},
      {"linux", "\x1b[4~", kEnd},
      {"linux", "\x1b[21~", F(10)},
      // tmux (TERM screen or tmux).
      {"tmux", "\x1bOA", kUp},
      {"tmux", "\x1b[1~", kHome},
      {"tmux", "\x1b[4~", kEnd},
      {"tmux", "\x1bOP", F(1)},
      {"tmux", "\x1b[1;5C", kRight},
      // Plain bytes.
      {"any", "\r", kEnter},
      {"any", "\n", kEnter},
      {"any", "\x7f", kBackspace},
      {"any", "\b", kBackspace},
      {"any", "\t", kTab},
      {"any", "\x03", F(10)},
      {"any", "a", "a"},
      {"any", "~", "~"},
      {"any", "\x01", "\x01"},
      {"any", "\x1b[Z", Extended(15)},
  };
  for (const SequenceCase& c : cases) {
    KeyDecoder d;
    const std::string bytes = c.bytes;
    d.Feed(bytes.data(), bytes.size(), t0);
    // A complete sequence is a key at once, without waiting.
    auto key = d.Next(t0);
    ASSERT_TRUE(key.has_value()) << c.terminal << " " << Show({bytes});
    EXPECT_EQ(*key, c.key) << c.terminal << " " << Show({bytes});
    EXPECT_FALSE(d.Next(t0 + milliseconds(100)).has_value()) << c.terminal << Show({bytes});
    EXPECT_FALSE(d.Deadline().has_value());
  }
}

TEST(KeyDecoder, EscapeAloneIsAKeyOnlyAfterTheWait) {
  KeyDecoder d;
  d.Feed("\x1b", 1, t0);
  EXPECT_FALSE(d.Next(t0).has_value());
  EXPECT_FALSE(d.Next(t0 + milliseconds(24)).has_value());
  ASSERT_TRUE(d.Deadline().has_value());
  EXPECT_EQ(*d.Deadline(), t0 + KeyDecoder::kEscapeWait);
  EXPECT_FALSE(d.HasKey(t0 + milliseconds(24)));
  EXPECT_TRUE(d.HasKey(t0 + milliseconds(25)));
  EXPECT_EQ(d.Next(t0 + milliseconds(25)), keys::kEsc);
  EXPECT_FALSE(d.Deadline().has_value());
  EXPECT_FALSE(d.Next(t0 + milliseconds(200)).has_value());
}

TEST(KeyDecoder, EscapeStartingASequenceWithinTheWait) {
  struct Split {
    std::vector<std::string> parts;  // fed 5 ms apart
    std::string key;
  };
  const Split splits[] = {
      {{"\x1b", "[A"}, keys::kUp},
      {{"\x1b", "[", "A"}, keys::kUp},
      {{"\x1b[1", "5", "~"}, keys::F(5)},
      {{"\x1b[1;", "5A"}, keys::kUp},
      {{"\x1bO", "P"}, keys::F(1)},
      {{"\x1b[", "[E"}, keys::F(5)},
      {{"\xc3", "\xa9"}, std::string(1, '\x82')},  // é split inside its UTF-8
  };
  for (const Split& s : splits) {
    KeyDecoder d;
    TimePoint t = t0;
    for (std::size_t i = 0; i < s.parts.size(); ++i) {
      d.Feed(s.parts[i].data(), s.parts[i].size(), t);
      if (i + 1 < s.parts.size()) {
        EXPECT_FALSE(d.Next(t + milliseconds(4)).has_value());
      }
      t += milliseconds(5);
    }
    EXPECT_EQ(d.Next(t), s.key) << Show({s.parts[0]});
    EXPECT_FALSE(d.Next(t + milliseconds(100)).has_value());
  }
}

TEST(KeyDecoder, BytesAfterTheWaitAreKeysOfTheirOwn) {
  // Escape pressed, the wait seen to pass, then "[A" typed: Escape, "[", "A" -- not the up
  // arrow.
  KeyDecoder d;
  d.Feed("\x1b", 1, t0);
  EXPECT_EQ(d.Next(t0 + milliseconds(40)), keys::kEsc);
  d.Feed("[A", 2, t0 + milliseconds(40));
  std::vector<std::string> keys;
  while (auto k = d.Next(t0 + milliseconds(40))) keys.push_back(*k);
  EXPECT_EQ(keys, (std::vector<std::string>{"[", "A"})) << Show(keys);
}

TEST(KeyDecoder, HeldBytesTimeOutOnlyWhenKeysAreAskedFor) {
  // The rest of a sequence read late (it waited unread while the caller was busy) still
  // completes it: feeding alone does not end the wait.
  KeyDecoder d;
  d.Feed("\x1b", 1, t0);
  d.Feed("[A", 2, t0 + milliseconds(100));
  EXPECT_EQ(d.Next(t0 + milliseconds(100)), keys::kUp);
  EXPECT_FALSE(d.Next(t0 + milliseconds(200)).has_value());
  // The deadline counts from the last bytes fed.
  d.Feed("\x1b", 1, t0);
  d.Feed("[", 1, t0 + milliseconds(100));
  EXPECT_EQ(*d.Deadline(), t0 + milliseconds(100) + KeyDecoder::kEscapeWait);
  EXPECT_FALSE(d.HasKey(t0 + milliseconds(110)));
}

TEST(KeyDecoder, EscapeFollowedByOrdinaryBytes) {
  struct Case {
    std::string bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"\x1bx", {keys::kEsc, "x"}},  // Alt-x
      {"\x1b"
       "a\x1b"
       "b",
       {keys::kEsc, "a", keys::kEsc, "b"}},
      {"\x1b\x1b", {keys::kEsc, keys::kEsc}},
      {"\x1b\x1b[A", {keys::kEsc, keys::kUp}},  // rxvt's Alt-Up
      {"\x1b\r", {keys::kEsc, keys::kEnter}},
      {"\x1b[", {keys::kEsc, "["}},  // Alt-[ alone
      {"\x1bO", {keys::kEsc, "O"}},  // Alt-O alone
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.keys) << Show({c.bytes});
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  struct Case {
    std::string bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"\x1b[99~a", {"a"}},
      {"\x1b[<0;12;7Mb", {"b"}},  // a mouse report
      {"\x1b[?1;2cc", {"c"}},     // a device attributes answer
      {"\x1b[200~d", {"d"}},      // the start of a bracketed paste
      {"\x1b[E", {}},             // keypad 5
      {"\x1bOE", {}},
      {"\x1b[[Zx", {"x"}},
      {"\x1b[12\x1b[A", {keys::kUp}},  // cut off by the next sequence
      {"\x1b[1;", {}},                 // incomplete, nothing follows
      {std::string("\0z", 2), {"z"}},  // Ctrl-Space
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.keys) << Show({c.bytes});
}

TEST(KeyDecoder, Utf8BecomesCodePage437OrNothing) {
  struct Case {
    std::string bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"\xc3\xa9", {"\x82"}},        // é
      {"\xc2\xbd", {"\xab"}},        // ½
      {"\xe2\x95\x94", {"\xc9"}},    // ╔
      {"\xc2\xb0", {"\xf8"}},        // °
      {"\xe2\x82\xac", {}},          // € is not in the code page
      {"\xf0\x9f\x98\x80x", {"x"}},  // nor is an emoji
      {"\xe9"
       "a",
       {"a"}},  // a Latin-1 byte is no UTF-8
      {"\xa9"
       "b",
       {"b"}},           // a stray continuation byte
      {"\xe2\x95", {}},  // cut off
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.keys) << Show({c.bytes});
}

TEST(KeyDecoder, TerminalOwnSequences) {
  KeyDecoder d;
  d.AddSequence("\x1b[M", keys::F(1));  // a console whose F1 looks like a mouse report
  d.AddSequence("\x1b!h", keys::kHome);
  d.AddSequence("\x7f", keys::kDel);  // not an escape sequence: ignored
  EXPECT_EQ(DecodeAll(d, "\x1b[M"), std::vector<std::string>{keys::F(1)});
  EXPECT_EQ(DecodeAll(d, "\x7f"), std::vector<std::string>{keys::kBackspace});
  // A prefix of a terminal's own sequence waits for the rest...
  d.Feed("\x1b!", 2, t0);
  EXPECT_FALSE(d.Next(t0 + milliseconds(5)).has_value());
  d.Feed("h", 1, t0 + milliseconds(5));
  EXPECT_EQ(d.Next(t0 + milliseconds(5)), keys::kHome);
  // ...and is Escape and a key when the rest does not come.
  d.Feed("\x1b!", 2, t0 + milliseconds(10));
  std::vector<std::string> keys;
  while (auto k = d.Next(t0 + milliseconds(50))) keys.push_back(*k);
  EXPECT_EQ(keys, (std::vector<std::string>{keys::kEsc, "!"}));
  KeyDecoder plain;
  EXPECT_EQ(DecodeAll(plain, "\x1b[M"), std::vector<std::string>{});
}

// The key capabilities terminfo gives for real terminal types decode to the right keys,
// both with and without the terminal's own sequences added.
TEST(KeyDecoder, TerminfoKeysOfRealTerminals) {
  struct Cap {
    const char* name;
    std::string key;
  };
  const Cap caps[] = {
      {"kcuu1", keys::kUp},    {"kcud1", keys::kDown}, {"kcub1", keys::kLeft},
      {"kcuf1", keys::kRight}, {"khome", keys::kHome}, {"kend", keys::kEnd},
      {"kpp", keys::kPgUp},    {"knp", keys::kPgDn},   {"kich1", keys::kIns},
      {"kdch1", keys::kDel},   {"kf1", keys::F(1)},    {"kf2", keys::F(2)},
      {"kf3", keys::F(3)},     {"kf4", keys::F(4)},    {"kf5", keys::F(5)},
      {"kf6", keys::F(6)},     {"kf7", keys::F(7)},    {"kf8", keys::F(8)},
      {"kf9", keys::F(9)},     {"kf10", keys::F(10)},
  };
  int checked = 0;
  for (const char* term :
       {"xterm", "xterm-256color", "vt220", "rxvt", "linux", "screen", "tmux", "tmux-256color"}) {
    int err = 0;
    if (setupterm(term, -1, &err) != 0) continue;
    std::vector<std::pair<std::string, std::string>> found;
    for (const Cap& cap : caps) {
      char* s = tigetstr(cap.name);
      if (s == nullptr || s == reinterpret_cast<char*>(-1)) continue;
      found.emplace_back(s, cap.key);
    }
    del_curterm(cur_term);
    for (bool withTerminfo : {false, true}) {
      KeyDecoder d;
      if (withTerminfo) {
        for (const auto& [seq, key] : found) d.AddSequence(seq, key);
      }
      for (const auto& [seq, key] : found) {
        // kdch1 is 127 on some terminals: that byte is Backspace here.
        const std::string want = seq == "\x7f" ? keys::kBackspace : key;
        EXPECT_EQ(DecodeAll(d, seq), std::vector<std::string>{want}) << term << Show({seq});
        ++checked;
      }
    }
  }
  if (checked == 0) GTEST_SKIP() << "no terminfo entries installed";
}

}  // namespace
}  // namespace velox
