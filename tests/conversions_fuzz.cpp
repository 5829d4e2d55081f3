/*
 * conversions_fuzz.cpp: libFuzzer target for the conversions from text,
 * stringToInteger, stringToLong, stringToReal and stringToBool.
 *
 * The whole input is the text. Each conversion either answers or raises an
 * ErrorException whose message names the function and quotes the text as
 * given; any other exception stops the fuzzer. It answers exactly when
 * formatted stream input accepts the text (the text plus one blank read as
 * one value, then blanks, then the end), with the value the stream reads, to
 * the bit for reals; the matching stringIs function agrees (stringIsBool
 * once the blanks around the text are trimmed). An integer
 * answered comes back from integerToString or longToString the same.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "error.h"
#include "strlib.h"
#include "support/fuzz_input.h"

namespace {

// The text plus one blank read as one value with formatted input, then
// blanks, then the end.
template <typename Value>
bool streamReads(const std::string& text, Value& value) {
    std::istringstream stream(text + " ");
    stream >> std::boolalpha >> value;
    if (stream.fail()) {
        return false;
    }
    stream >> std::ws;
    return stream.eof();
}

// Runs convert on text: true with the value, or false when it raised the
// error message expected.
template <typename Value>
bool converts(const std::function<Value(const std::string&)>& convert, const std::string& text,
              const std::string& message, Value& value) {
    try {
        value = convert(text);
        return true;
    } catch (const ErrorException& ex) {
        require(ex.getMessage() == message, "a conversion fails with another message");
        return false;
    }
}

template <typename Value>
bool sameValue(Value a, Value b) {
    return a == b;
}

template <>
bool sameValue(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename Value>
void checkConversion(const std::function<Value(const std::string&)>& convert,
                     const std::function<bool(const std::string&)>& accepts,
                     const std::string& text, const std::string& message) {
    Value value{};
    Value expected{};
    bool answered = converts(convert, text, message, value);
    require(answered == streamReads(text, expected), "a conversion and stream input disagree on a text");
    require(!answered || sameValue(value, expected), "a conversion and stream input read other values");
    require(accepts(text) == answered, "a stringIs function disagrees with its conversion");
}

std::string failure(const char* function, const char* kind, const std::string& text) {
    return std::string(function) + ": Illegal " + kind + " format (" + text + ")";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    std::string text = input.rest();

    checkConversion<int>(stringToInteger, stringIsInteger, text,
                         failure("stringToInteger", "integer", text));
    checkConversion<long>(stringToLong, stringIsLong, text,
                          failure("stringToInteger", "long", text));
    checkConversion<double>(stringToReal, stringIsReal, text,
                            failure("stringToReal", "floating-point", text));
    // Unlike stringToBool, stringIsBool allows no blanks around the word.
    auto isBoolWithBlanks = [](const std::string& s) { return stringIsBool(trim(s)); };
    checkConversion<bool>(stringToBool, isBoolWithBlanks, text, failure("stringToBool", "bool", text));

    if (stringIsInteger(text)) {
        int n = stringToInteger(text);
        require(stringToInteger(integerToString(n)) == n, "an integer does not survive integerToString");
    }
    if (stringIsLong(text)) {
        long n = stringToLong(text);
        require(stringToLong(longToString(n)) == n, "a long does not survive longToString");
    }
    return 0;
}
