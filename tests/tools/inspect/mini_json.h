/*
 * Turns a JSON text into a tree of Value nodes that tests walk with chained [] lookups. parse sets
 * up a Parser, whose recursive value() calls move one shared position forward while they fill the
 * tree. The first syntax error is recorded as a gtest failure and moves that position to the end,
 * so the open loops finish by themselves. A lookup that finds nothing also records a failure, so
 * both belong inside a running test.
 */
#pragma once
// Just enough of a JSON reader to check the tool's output: objects, arrays, strings
// with escapes, integers, null. A malformed document fails the test that reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace json {

// kind tells which field was filled; the others keep their defaults, so reading number from a
// string node gives 0 without a failure.
struct Value {
    enum Kind { NONE, NULL_VALUE, NUMBER, STRING, ARRAY, OBJECT } kind = NONE;
    bool is_null = false;
    int64_t number = 0;
    std::string text;
    std::vector<Value> items;
    std::map<std::string, Value> members;

    // An absent key yields a shared empty Value, so a chain such as doc["a"]["b"] runs on without
    // a crash. Its is_null is false, so an absent member does not pass for a null one.
    const Value& operator[](const std::string& key) const {
        static const Value missing;
        const auto it = members.find(key);
        if (it == members.end()) ADD_FAILURE() << "no member " << key;
        return it == members.end() ? missing : it->second;
    }
    const Value& operator[](size_t i) const {
        static const Value missing;
        if (i >= items.size()) ADD_FAILURE() << "no item " << i;
        return i < items.size() ? items[i] : missing;
    }
};

class Parser {
  public:
    explicit Parser(std::string_view s) : s_(s) {}

    Value document() {
        Value v = value();
        skip();
        if (pos_ != s_.size()) fail("trailing text");
        return v;
    }

  private:
    void fail(const char* why) {
        // Later errors tend to follow from the first, so only that one is reported.
        if (!failed_) ADD_FAILURE() << "bad JSON at " << pos_ << ": " << why;
        failed_ = true;
        pos_ = s_.size();
    }
    // Tabs and '\r' are not skipped and fail the parse, so text with "\r\n" must be converted
    // beforehand.
    void skip() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n'))
            ++pos_;
    }
    bool eat(char c) {
        skip();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!eat(c)) fail("unexpected character");
    }

    Value value() {
        skip();
        Value v;
        if (pos_ >= s_.size()) {
            fail("end of text");
            return v;
        }
        const char c = s_[pos_];
        if (c == '{') {
            v.kind = Value::OBJECT;
            ++pos_;
            if (eat('}')) return v;
            do {
                skip();
                const std::string key = string();
                expect(':');
                // A repeated key keeps its last value, and the map sorts by name, so the order of
                // members in the text is lost.
                v.members[key] = value();
            } while (eat(','));
            expect('}');
        } else if (c == '[') {
            v.kind = Value::ARRAY;
            ++pos_;
            if (eat(']')) return v;
            do
                v.items.push_back(value());
            while (eat(','));
            expect(']');
        } else if (c == '"') {
            v.kind = Value::STRING;
            v.text = string();
        } else if (s_.substr(pos_, 4) == "null") {
            v.kind = Value::NULL_VALUE;
            v.is_null = true;
            pos_ += 4;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = Value::NUMBER;
            const bool negative = c == '-';
            if (negative) ++pos_;
            if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') fail("digit expected");
            // Only whole numbers are read: in "1.5" the '.' is left over and fails in the caller.
            // The sign comes last: "-12" builds 12, then negates it.
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9')
                v.number = v.number * 10 + (s_[pos_++] - '0');
            if (negative) v.number = -v.number;
        } else {
            fail("no value");
        }
        return v;
    }

    std::string string() {
        std::string out;
        if (pos_ >= s_.size() || s_[pos_] != '"') {
            fail("string expected");
            return out;
        }
        ++pos_;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (static_cast<unsigned char>(c) < 0x20) fail("raw control character");
            if (c == '\\') {
                if (pos_ >= s_.size()) break;
                const char e = s_[pos_++];
                if (e == 'u' && pos_ + 4 <= s_.size()) {
                    c = static_cast<char>(std::stoi(std::string(s_.substr(pos_, 4)), nullptr, 16));
                    pos_ += 4;
                } else if (e == '"' || e == '\\' || e == '/') {
                    c = e;
                } else {
                    fail("unknown escape");
                }
            }
            out += c;
        }
        if (pos_ >= s_.size()) fail("unterminated string");
        ++pos_;
        return out;
    }

    std::string_view s_;
    size_t pos_ = 0;
    bool failed_ = false;
};

inline Value parse(std::string_view s) {
    return Parser(s).document();
}

} // namespace json
