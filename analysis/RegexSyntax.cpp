// A recursive-descent reader: alternation of concatenations of pieces, a
// piece an atom with its repetition operators. Positions in errors count
// bytes from 1. Each group and each repetition is one level of recursion,
// which the nesting bound keeps far inside the stack.
#include "analysis/RegexSyntax.h"

#include <algorithm>
#include <array>
#include <utility>

namespace morvane {
namespace {

using TKind = TRegexNode::TKind;

// Both ends are included. The int counter matters for last = 255, where an unsigned char would
// wrap round and never end the loop.
TByteSet Range(int first, int last) {
  TByteSet set;
  for (int b = first; b <= last; ++b) set.set(static_cast<std::size_t>(b));
  return set;
}

TByteSet Single(unsigned char byte) {
  TByteSet set;
  set.set(byte);
  return set;
}

// The bytes of a named class in the C locale; nullopt for another name.
std::optional<TByteSet> NamedClass(std::string_view name) {
  const TByteSet upper = Range('A', 'Z');
  const TByteSet lower = Range('a', 'z');
  const TByteSet digit = Range('0', '9');
  const TByteSet graph = Range('!', '~');
  if (name == "alpha") return upper | lower;
  if (name == "digit") return digit;
  if (name == "alnum") return upper | lower | digit;
  if (name == "upper") return upper;
  if (name == "lower") return lower;
  // Bytes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
  if (name == "space") return Range('\t', '\r') | Single(' ');
  if (name == "blank") return Single(' ') | Single('\t');
  // The 94 visible bytes less 62 letters and digits leave 32.
  if (name == "punct") return graph & ~(upper | lower | digit);
  if (name == "print") return graph | Single(' ');
  if (name == "graph") return graph;
  if (name == "cntrl") return Range(0, 31) | Single(127);
  if (name == "xdigit") return digit | Range('A', 'F') | Range('a', 'f');
  return std::nullopt;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Sizes stop at one above the limit, so a size that is too large still compares as too large in
// Piece, while sums of capped values cannot wrap.
std::size_t SaturatingAdd(std::size_t a, std::size_t b) {
  return std::min(a + b, kMaxExpressionNodes + 1);
}

std::size_t SaturatingMultiply(std::size_t a, std::size_t b) {
  // Dividing first finds an excessive product before the multiplication could overflow.
  if (a != 0 && b > (kMaxExpressionNodes + 1) / a) {
    return kMaxExpressionNodes + 1;
  }
  return std::min(a * b, kMaxExpressionNodes + 1);
}

TRegexNode Leaf(TKind kind, TByteSet set = {}) {
  TRegexNode node;
  node.Kind = kind;
  node.Set = set;
  return node;
}

// A concatenation or alternation of `children`; one child stands alone.
TRegexNode Joined(TKind kind, std::vector<TRegexNode> children) {
  // An empty group or an empty alternative, as in "()" or "a|", ends up here and matches the empty
  // string.
  if (children.empty()) return Leaf(TKind::Empty);
  if (children.size() == 1) return std::move(children.front());
  TRegexNode node;
  node.Kind = kind;
  // An alternation is charged one node per child for its Splits. BuildRegexNfa adds one fewer, so
  // "a|b|c" is charged three and uses two. A concatenation needs no nodes of its own.
  node.Size = kind == TKind::Alternation ? children.size() : 0;
  for (const TRegexNode& child : children) {
    node.Size = SaturatingAdd(node.Size, child.Size);
  }
  node.Children = std::move(children);
  return node;
}

// Every method reads at pos_ and moves it past what it consumed. After a failure the methods
// return placeholder values, the loops stop on failed_, and Read discards the tree in favour of
// the error.
class TReader {
 public:
  explicit TReader(std::string_view text) : text_(text) {}

  TRegexParse Read() {
    TRegexNode root = Alternation();
    if (!failed_ && pos_ < text_.size()) {
      // Only an unopened ")" ends an alternation before the end.
      Fail(pos_, "\")\" has no \"(\" before it to close");
    }
    if (failed_) return {std::nullopt, std::move(error_)};
    return {std::move(root), {}};
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Past the end this gives a zero byte, which the text may also contain, so only AtEnd tells the
  // two apart.
  char Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }

  // Records the first error only; everything after it unwinds.
  void Fail(std::size_t index, std::string text) {
    if (failed_) return;
    failed_ = true;
    error_ = {index + 1, std::move(text)};
  }

  TRegexNode Alternation() {
    std::vector<TRegexNode> alternatives;
    alternatives.push_back(Concatenation());
    while (!failed_ && Peek() == '|' && !AtEnd()) {
      ++pos_;
      alternatives.push_back(Concatenation());
    }
    return Joined(TKind::Alternation, std::move(alternatives));
  }

  // Stops in front of "|" or ")" without consuming it: Alternation takes the bar, and Atom or Read
  // deals with the parenthesis.
  TRegexNode Concatenation() {
    std::vector<TRegexNode> pieces;
    while (!failed_ && !AtEnd() && Peek() != '|' && Peek() != ')') {
      pieces.push_back(Piece());
    }
    return Joined(TKind::Concat, std::move(pieces));
  }

  static bool IsRepetition(char c) {
    return c == '*' || c == '+' || c == '?' || c == '{';
  }

  TRegexNode Piece() {
    if (IsRepetition(Peek())) {
      Fail(pos_, "\"" + std::string(1, Peek()) +
                     "\" has nothing before it to repeat (write \\" +
                     std::string(1, Peek()) + " for the character)");
      return {};
    }
    // A bare anchor cannot be repeated; a group holding one can.
    const bool assertion = Peek() == '^' || Peek() == '$';
    TRegexNode atom = Atom();
    int levels = 0;
    while (!failed_ && !AtEnd() && IsRepetition(Peek())) {
      if (assertion) {
        Fail(pos_, "\"" + std::string(1, Peek()) +
                       "\" follows an anchor, which it cannot repeat");
        return {};
      }
      if (depth_ + ++levels > kMaxNestingDepth) {
        Fail(pos_, "the expression nests more than 1,000 deep");
        return {};
      }
      const std::size_t at = pos_;
      // These starting values already mean "*", as a max of -1 stands for no upper limit. "+"
      // changes only min and "?" only max.
      int min = 0;
      int max = -1;
      switch (text_[pos_++]) {
        case '*':
          break;
        case '+':
          min = 1;
          break;
        case '?':
          max = 1;
          break;
        default:
          if (!Interval(at, min, max)) return {};
      }
      // Counts the operand's copies as Repeat in RegexNfa.cpp writes them: {2,} takes two plus one
      // inside the loop, so 3, and {2,5} takes 5.
      const std::size_t copies = max < 0 ? static_cast<std::size_t>(min) + 1
                                         : static_cast<std::size_t>(max);
      TRegexNode repeat;
      repeat.Kind = TKind::Repeat;
      repeat.Min = min;
      repeat.Max = max;
      // The one added to the operand's size pays for a Split per copy. An operand of size 1 under
      // {2,5} comes to 5 * 2 + 1 = 11.
      repeat.Size = SaturatingAdd(SaturatingMultiply(copies, atom.Size + 1), 1);
      if (repeat.Size > kMaxExpressionNodes) {
        Fail(at,
             "the repetitions make the expression too large (more than "
             "2,097,152 nodes written out)");
        return {};
      }
      // The finished repetition becomes the operand of the next operator, so "a*?" is a "?" around
      // a "*".
      repeat.Children.push_back(std::move(atom));
      atom = std::move(repeat);
    }
    return atom;
  }

  // A count of decimal digits at pos_, or -1 when there are none. A count
  // above the bound is refused at its first digit.
  int Count() {
    const std::size_t start = pos_;
    long long value = 0;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
      // The clamp keeps a long run of digits from overflowing, while the loop still consumes them
      // all so that the message can quote the whole count.
      value = std::min<long long>(value * 10 + (Peek() - '0'), 1LL << 40);
      ++pos_;
    }
    if (pos_ == start) return -1;
    if (value > kMaxRepetitionCount) {
      Fail(start, "the repetition count " +
                      std::string(text_.substr(start, pos_ - start)) +
                      " is above 1,000");
      return -1;
    }
    return static_cast<int>(value);
  }

  // The interval after the "{" at `open`: {m}, {m,}, {,n} or {m,n}.
  bool Interval(std::size_t open, int& min, int& max) {
    // Reports the opening brace, wherever after it the reading stopped.
    const auto notRepetition = [&] {
      Fail(open,
           "\"{\" starts no repetition (write {m}, {m,}, {,n} or {m,n}, or "
           "\\{ for the character)");
      return false;
    };
    // Count gives -1 both for no digits and for a refused count, so failed_ has to be tested
    // before the value is used.
    const int first = Count();
    if (failed_) return false;
    // Without a comma both limits are the same count, so {3} means exactly 3. In {2,} the second
    // count is -1, no upper limit, and in {,4} the missing first count is raised to 0 below.
    int second = first;
    if (Peek() == ',' && !AtEnd()) {
      ++pos_;
      second = Count();
      if (failed_) return false;
    } else if (first < 0) {
      return notRepetition();
    }
    if (AtEnd() || Peek() != '}') return notRepetition();
    ++pos_;
    min = std::max(first, 0);
    max = second;
    // An absent upper limit is -1 and must not be compared with min.
    if (max >= 0 && min > max) {
      Fail(open, "the repetition \"" +
                     std::string(text_.substr(open, pos_ - open)) +
                     "\" asks for more at least than at most");
      return false;
    }
    return true;
  }

  // Needs a byte at pos_ that is not "|", ")" or a repetition operator. Concatenation and Piece
  // have ruled those out, so the default case holds only literals.
  TRegexNode Atom() {
    const std::size_t at = pos_;
    const char c = text_[pos_++];
    switch (c) {
      case '(': {
        if (++depth_ > kMaxNestingDepth) {
          Fail(at, "the expression nests more than 1,000 deep");
          return {};
        }
        TRegexNode inner = Alternation();
        --depth_;
        if (failed_) return {};
        // Without a failure, Alternation stops only at the end or at a ")", so past this test the
        // next byte is the closing one.
        if (AtEnd()) {
          Fail(at, "\"(\" is not closed");
          return {};
        }
        ++pos_;  // the ")"
        // The group leaves no node of its own; its content takes its place, and Piece applies any
        // operator to that.
        return inner;
      }
      case '[':
        return Leaf(TKind::Bytes, Bracket(at));
      case '.':
        return Leaf(TKind::Bytes, ~Single('\n'));
      case '^':
        return Leaf(TKind::Begin);
      case '$':
        return Leaf(TKind::End);
      case '\\':
        return Leaf(TKind::Bytes, Single(Escape(at)));
      default:
        return Leaf(TKind::Bytes, Single(static_cast<unsigned char>(c)));
    }
  }

  // The byte of \xHH at pos_ (just after the "x"), the backslash at `at`.
  unsigned char HexEscape(std::size_t at) {
    const int high = HexValue(Peek());
    const int low = HexValue(Peek(1));
    // Both digits must be present: "\x4A" gives 4 * 16 + 10 = 74, the letter J, and "\x4" is
    // refused at its backslash.
    if (pos_ + 1 >= text_.size() || high < 0 || low < 0) {
      Fail(at, "\"\\x\" needs two hexadecimal digits");
      return 0;
    }
    pos_ += 2;
    return static_cast<unsigned char>(high * 16 + low);
  }

  // The byte of the escape whose backslash is at `at`, outside brackets.
  unsigned char Escape(std::size_t at) {
    if (AtEnd()) {
      Fail(at, "the expression ends in \"\\\"");
      return 0;
    }
    const char c = text_[pos_++];
    const std::string written = "\"\\" + std::string(1, c) + "\"";
    switch (c) {
      case 't':
        return '\t';
      case 'n':
        return '\n';
      case 'r':
        return '\r';
      case 'x':
        return HexEscape(at);
      // The punctuation among these has to be listed, because the letter test below would let it
      // through as a literal.
      case 'b':
      case 'B':
      case '<':
      case '>':
      case 'w':
      case 'W':
      case 's':
      case 'S':
      case '`':
      case '\'':
        Fail(at, written +
                     " is a word or boundary operator, which a whole "
                     "string does not have");
        return 0;
      default:
        break;
    }
    if (c >= '1' && c <= '9') {
      Fail(at, written + " is a back-reference, which no automaton can follow");
      return 0;
    }
    const auto byte = static_cast<unsigned char>(c);
    // Letters without a meaning are refused instead of read as themselves, so "\q" is an error
    // while "\." is a dot.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '0') {
      Fail(at, written +
                   " is not an escape (a backslash goes before a special "
                   "character, or writes \\xHH, \\t, \\n or \\r)");
      return 0;
    }
    return byte;  // a special character, or any other byte, as itself
  }

  // One byte of a bracket expression at pos_: an escape, or the byte.
  unsigned char BracketByte() {
    const std::size_t at = pos_;
    const char c = text_[pos_++];
    // Only t, n, r and x make an escape here. Before anything else the backslash is a member
    // itself, so "[\]" is a complete bracket holding one backslash.
    if (c == '\\' && !AtEnd()) {
      switch (Peek()) {
        case 't':
          ++pos_;
          return '\t';
        case 'n':
          ++pos_;
          return '\n';
        case 'r':
          ++pos_;
          return '\r';
        case 'x':
          ++pos_;
          return HexEscape(at);
        default:
          break;  // a backslash stands for itself, as in POSIX
      }
    }
    return static_cast<unsigned char>(c);
  }

  // Whether pos_ starts "[:", "[." or "[=".
  bool AtBracketClass() const {
    return Peek() == '[' && pos_ + 1 < text_.size() &&
           (Peek(1) == ':' || Peek(1) == '.' || Peek(1) == '=');
  }

  // The bytes of "[:name:]" at pos_.
  TByteSet BracketClass() {
    const std::size_t at = pos_;
    if (Peek(1) != ':') {
      Fail(at,
           "collating elements and equivalence classes (\"[.\", \"[=\") "
           "are not supported; write the byte itself");
      return {};
    }
    const std::size_t close = text_.find(":]", pos_ + 2);
    if (close == std::string_view::npos) {
      Fail(at, "\"[:\" is not closed");
      return {};
    }
    // In "[[:digit:]]" pos_ is 1 and close is 8, so the name is the 5 bytes from index 3, and pos_
    // moves to 10, the outer "]".
    const std::string_view name = text_.substr(pos_ + 2, close - pos_ - 2);
    pos_ = close + 2;
    const std::optional<TByteSet> set = NamedClass(name);
    if (!set) {
      Fail(at, "\"[:" + std::string(name) +
                   ":]\" is not a class (alpha, digit, alnum, upper, lower, "
                   "space, blank, punct, print, graph, cntrl, xdigit)");
      return {};
    }
    return *set;
  }

  // The bytes of the bracket expression whose "[" is at `open`.
  TByteSet Bracket(std::size_t open) {
    // "[:alpha:]" alone is a common slip for "[[:alpha:]]".
    if (Peek() == ':') {
      const std::size_t close = text_.find(']', pos_);
      // The length test lets "[:]" through as an ordinary bracket holding a colon.
      if (close != std::string_view::npos && close > pos_ + 1 &&
          text_[close - 1] == ':') {
        const std::string written(text_.substr(open, close + 1 - open));
        Fail(open, "\"" + written + "\" is a class only inside brackets (\"[" +
                       written + "]\")");
        return {};
      }
    }
    const bool negated = Peek() == '^' && !AtEnd();
    if (negated) ++pos_;
    TByteSet set;
    // A "]" in first place, also after "^", is a member and closes nothing: "[]a]" holds "]" and
    // "a".
    bool first = true;
    while (!failed_) {
      if (AtEnd()) {
        Fail(open, "\"[\" is not closed");
        return {};
      }
      if (Peek() == ']' && !first) {
        ++pos_;
        break;
      }
      first = false;
      const std::size_t at = pos_;
      if (AtBracketClass()) {
        set |= BracketClass();
        // A "-" right before the closing "]" is still a literal, so "[[:digit:]-]" is accepted and
        // "[[:digit:]-z]" is not.
        if (!failed_ && Peek() == '-' && Peek(1) != ']' &&
            pos_ + 1 < text_.size()) {
          Fail(at, "a class cannot begin a range");
        }
        continue;
      }
      const unsigned char low = BracketByte();
      if (failed_) return {};
      // "[a-]" holds "a" and "-", since a hyphen before the closing bracket makes no range. If the
      // text ends here, the next turn of the loop reports the bracket as unclosed.
      if (Peek() != '-' || pos_ + 1 >= text_.size() || Peek(1) == ']') {
        set.set(low);
        continue;
      }
      ++pos_;  // the "-"
      if (AtBracketClass()) {
        Fail(pos_, "a class cannot end a range");
        return {};
      }
      const unsigned char high = BracketByte();
      if (failed_) return {};
      const std::string written(text_.substr(at, pos_ - at));
      // The ends are compared as unsigned byte values after escapes are resolved, so "[\x80-\xFF]"
      // is in order. Equal ends give a range of one byte.
      if (high < low) {
        Fail(at, "the range \"" + written + "\" runs backwards");
        return {};
      }
      // Refuses "[a-c-e]", but leaves the hyphen of "[a-c-]" to be read as a member on the next
      // turn.
      if (Peek() == '-' && pos_ + 1 < text_.size() && Peek(1) != ']') {
        Fail(pos_, "\"-\" after the range \"" + written + "\" starts no range");
        return {};
      }
      set |= Range(low, high);
    }
    // The complement is over all 256 values, so "[^a]" takes a line feed, which "." does not.
    return negated ? ~set : set;
  }

  // A view, not a copy: the expression must outlive the reader, which lives only for the call in
  // ParseRegex.
  std::string_view text_;
  std::size_t pos_ = 0;
  // The groups open around pos_. Piece adds the operators stacked on the current atom without
  // storing them here.
  int depth_ = 0;
  bool failed_ = false;
  TRegexError error_;
};

}  // namespace

std::string RegexErrorLine(const TRegexError& error) {
  // Fail adds one to its index, so the reader's own errors start at 1 and 0 stays free for
  // refusals of the whole expression.
  if (error.Position == 0) return error.Text;
  return "regular expression, position " + std::to_string(error.Position) +
         ": " + error.Text;
}

TRegexParse ParseRegex(std::string_view expression) {
  return TReader(expression).Read();
}

}  // namespace morvane
