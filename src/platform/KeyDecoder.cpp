#include "platform/KeyDecoder.h"

#include "platform/Cp437.h"
#include "platform/Keys.h"

namespace velox {
namespace {

constexpr char kEscByte = '\x1b';

// The key of a CSI sequence ending in `final` whose first parameter is `param` (0 when
// absent); empty when the sequence is no key of ours.
std::string CsiKey(int param, char final) {
  switch (final) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    case 'H':
      return keys::kHome;
    case 'F':
      return keys::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return keys::F(final - 'P' + 1);  // xterm's modified F1 to F4: ESC [ 1 ; 5 P
    case 'a':  // rxvt: Shift-Up, and so on (CSI) or Ctrl-Up, and so on (SS3)
    case 'b':
    case 'c':
    case 'd':
      return CsiKey(0, static_cast<char>(final - 'a' + 'A'));
    case 'Z':
      return keys::Extended(15);  // Shift-Tab, as on the PC
    case '~':
    case '$':  // rxvt: Shift
    case '^':  // rxvt: Ctrl
    case '@':  // rxvt: Ctrl-Shift
      switch (param) {
        case 1:
        case 7:
          return keys::kHome;
        case 2:
          return keys::kIns;
        case 3:
          return keys::kDel;
        case 4:
        case 8:
          return keys::kEnd;
        case 5:
          return keys::kPgUp;
        case 6:
          return keys::kPgDn;
        default:
          break;
      }
      if (param >= 11 && param <= 15) return keys::F(param - 10);
      if (param >= 17 && param <= 21) return keys::F(param - 11);
      return {};
    default:
      return {};
  }
}

// The key of an SS3 sequence (ESC O final): cursor keys, F1 to F4 and the keypad in
// application mode.
std::string Ss3Key(char final) {
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'F':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      return CsiKey(0, final);
    case 'M':
      return keys::kEnter;
    case 'X':
      return "=";
    default:
      break;
  }
  if (final >= 'p' && final <= 'y') return std::string(1, static_cast<char>('0' + final - 'p'));
  if (final >= 'j' && final <= 'o') return std::string(1, "*+,-./"[final - 'j']);
  return {};
}

// The code page 437 byte (128 to 255) of a Unicode character, or 0.
std::uint8_t Cp437Of(char32_t cp) {
  static const std::map<char32_t, std::uint8_t> table = [] {
    std::map<char32_t, std::uint8_t> t;
    for (int c = 128; c < 256; ++c) t[Cp437ToUnicode(static_cast<std::uint8_t>(c))] = c;
    return t;
  }();
  auto it = table.find(cp);
  return it == table.end() ? 0 : it->second;
}

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

void KeyDecoder::AddSequence(const std::string& sequence, const std::string& key) {
  if (sequence.size() < 2 || sequence[0] != kEscByte) return;
  sequences_[sequence] = key;
}

void KeyDecoder::Feed(const char* data, std::size_t n, TimePoint now) {
  if (n == 0) return;
  pending_.append(data, n);
  lastByte_ = now;
  Drain(now);
}

std::optional<std::string> KeyDecoder::Next(TimePoint now) {
  Drain(now);
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool KeyDecoder::HasKey(TimePoint now) {
  Drain(now);
  return !keys_.empty();
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastByte_ + kEscapeWait;
}

void KeyDecoder::Clear() {
  pending_.clear();
  keys_.clear();
}

void KeyDecoder::Drain(TimePoint now) {
  const bool timedOut = !pending_.empty() && now - lastByte_ >= kEscapeWait;
  while (!pending_.empty()) {
    Step step = Decode(timedOut);
    if (step.result == Result::kNeedMore) break;
    if (step.result == Result::kKey) keys_.push_back(std::move(step.key));
    pending_.erase(0, step.length);
  }
}

KeyDecoder::Step KeyDecoder::Decode(bool timedOut) const {
  const unsigned char b = static_cast<unsigned char>(pending_[0]);
  switch (b) {
    case 0x1b:
      return DecodeEscape(timedOut);
    case 3:
      return KeyStep(1, keys::F(10));
    case 13:
    case 10:
      return KeyStep(1, keys::kEnter);
    case 8:
    case 127:
      return KeyStep(1, keys::kBackspace);
    case 0:
      return Swallow(1);
    default:
      break;
  }
  if (b < 0x80) return KeyStep(1, std::string(1, static_cast<char>(b)));
  return DecodeUtf8(timedOut);
}

KeyDecoder::Step KeyDecoder::DecodeEscape(bool timedOut) const {
  const std::size_t size = pending_.size();
  const Step lone = KeyStep(1, keys::kEsc);  // Escape; what follows is a key of its own
  if (size == 1) return timedOut ? lone : NeedMore();

  // The terminal's own sequences first.
  bool prefixOfKnown = false;
  if (!sequences_.empty()) {
    for (std::size_t len = 2; len <= size; ++len) {
      auto it = sequences_.find(pending_.substr(0, len));
      if (it != sequences_.end()) return KeyStep(len, it->second);
    }
    auto it = sequences_.lower_bound(pending_);
    prefixOfKnown = it != sequences_.end() && it->first.compare(0, size, pending_) == 0;
  }
  if (prefixOfKnown && !timedOut) return NeedMore();

  const char intro = pending_[1];
  if (intro != '[' && intro != 'O') return lone;  // Alt-like ESC + key: Escape, then the key
  if (size == 2) return timedOut ? lone : NeedMore();

  if (intro == '[' && pending_[2] == '[') {
    // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
    if (size == 3) return timedOut ? Swallow(3) : NeedMore();
    const char f = pending_[3];
    if (f >= 'A' && f <= 'E') return KeyStep(4, keys::F(f - 'A' + 1));
    return Swallow(4);
  }

  // Parameters (0x30-0x3F), intermediates (0x20-0x2F), a final byte (0x40-0x7E). rxvt ends
  // its Shift forms with '$', which counts as a final byte here.
  int param = 0;
  bool firstParam = true;
  bool privateMarker = false;
  for (std::size_t i = 2; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(pending_[i]);
    if (c >= '0' && c <= '9') {
      if (firstParam && param < 10000) param = param * 10 + (c - '0');
    } else if (c == ';' || c == ':') {
      firstParam = false;
    } else if (c >= 0x3C && c <= 0x3F) {
      privateMarker = true;
    } else if (c == '$' && intro == '[') {
      std::string key = privateMarker ? std::string() : CsiKey(param, '$');
      return key.empty() ? Swallow(i + 1) : KeyStep(i + 1, key);
    } else if (c >= 0x20 && c <= 0x2F) {
      privateMarker = true;  // intermediates: nothing a key sends
    } else if (c >= 0x40 && c <= 0x7E) {
      std::string key;
      if (!privateMarker) key = intro == '[' ? CsiKey(param, c) : Ss3Key(c);
      if (key.empty()) return Swallow(i + 1);
      return KeyStep(i + 1, key);
    } else {
      // A control byte or an ESC inside: the sequence was cut off; drop what came so far.
      return Swallow(i);
    }
  }
  return timedOut ? Swallow(size) : NeedMore();
}

KeyDecoder::Step KeyDecoder::DecodeUtf8(bool timedOut) const {
  const unsigned char b = static_cast<unsigned char>(pending_[0]);
  std::size_t len;
  char32_t cp;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07;
  } else {
    return Swallow(1);
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (k >= pending_.size()) return timedOut ? Swallow(k) : NeedMore();
    const unsigned char c = static_cast<unsigned char>(pending_[k]);
    if (!IsContinuation(c)) return Swallow(k);
    cp = (cp << 6) | (c & 0x3F);
  }
  const std::uint8_t ch = Cp437Of(cp);
  if (ch == 0) return Swallow(len);
  return KeyStep(len, std::string(1, static_cast<char>(ch)));
}

}  // namespace velox
