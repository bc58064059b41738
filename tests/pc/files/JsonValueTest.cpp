/*
 * Tests JsonDocument, which loads a JSON file, and JsonValue, a nlohmann::json node paired with a
 * dotted path that every error message starts from. child, arrayItem and the getters go down one
 * level each and extend the path as "file.key[index]". A failure therefore names the place in the
 * file. A getter's optional default only covers a missing key.
 */
#include <pc/files/JsonDocument.h>

#include "GlTestContext.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Each call writes into makeTempDir("json") and loads from there, so the given name is what errors
// mention.
JsonDocument loadText(const std::string& name, const std::string& text) {
    const auto dir = makeTempDir("json");
    std::ofstream(dir / name) << text;
    return JsonDocument::load(dir / name);
}

}  // namespace

TEST(JsonDocument, MissingFileIsNotAnException) {
    // A file that cannot be opened gives a document with opened() false and an empty path, instead
    // of throwing.
    JsonDocument doc = JsonDocument::load("/nonexistent/korum.json");
    EXPECT_FALSE(doc.opened());
    EXPECT_TRUE(doc.getPath().empty());
}

TEST(JsonDocument, TrailingTextIsIgnoredButCommentsFail) {
    // Text after the first complete value is never read. A leading comment or an empty file throws
    // std::runtime_error.
    JsonDocument doc = loadText("trailing.json", R"({"a": 1} this is never read)");
    EXPECT_TRUE(doc.root().has("a"));
    EXPECT_THROW(loadText("comment.json", "// note\n{}"), std::runtime_error);
    EXPECT_THROW(loadText("empty.json", ""), std::runtime_error);
}

TEST(JsonDocument, ASyntaxErrorNamesTheFileLineAndColumn) {
    try {
        loadText("broken.json", "{\n  \"a\": 1,\n  \"b\" 2\n}");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("broken.json: "), std::string::npos) << text;
        EXPECT_NE(text.find("parse error at line 3"), std::string::npos) << text;
    }
}

TEST(JsonValue, ErrorsNameTheDottedPath) {
    nlohmann::json j = nlohmann::json::parse(R"({
        "keyboard": {"axisButton": [{"scale": 1}, {"key": 3}]},
        "flag": true, "num": 3, "str": "3", "nul": null, "list": [1, 2]})");
    // The second argument is the path that every message starts from.
    const JsonValue root(&j, "assets/input_bindings.json");
    std::string s;
    float f = 0;
    const std::string defaultText = "dflt";
    struct Case {
        std::function<void()> call;
        std::string error;
    } cases[] = {
        {[&] { root.child("gamepad"); }, "assets/input_bindings.json doesn't have a key gamepad"},
        {[&] { root.child("keyboard").child("axisButton").arrayItems()[0].getString("key", s); },
         "can't get field 'key' from 'assets/input_bindings.json.keyboard.axisButton[0]': the key doesn't exist and no "
         "default value was provided"},
        {[&] { root.child("keyboard").child("axisButton").arrayItems()[1].getString("key", s); },
         "can't get field 'key' from 'assets/input_bindings.json.keyboard.axisButton[1]': "
         "[json.exception.type_error.302] type must be string, but is number"},
        {[&] { root.getFloat("str", f); },
         "can't get field 'str' from 'assets/input_bindings.json': [json.exception.type_error.302] type must be "
         "number, but is string"},
        {[&] { root.getString("nul", s, &defaultText); },
         "can't get field 'nul' from 'assets/input_bindings.json': [json.exception.type_error.302] type must be "
         "string, but is null"},
        {[&] { root.child("list").arrayItem(2); }, "Can't get 2-th value from assets/input_bindings.json.list: out of bounds"},
    };
    // A key that is present with the wrong type still throws, even with a default, as "nul" shows
    // for null. arrayItem(2) on a two-element list is out of bounds.
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.call), c.error);
}

TEST(JsonValue, GettersConvertAndDefault) {
    nlohmann::json j = nlohmann::json::parse(R"({"flag": true, "num": 3, "big": 18446744073709551615})");
    const JsonValue root(&j, "x");
    float f = 0;
    // A boolean reads as 1.0 and an integer as 3.0.
    root.getFloat("flag", f);
    EXPECT_EQ(f, 1.0f);
    root.getFloat("num", f);
    EXPECT_EQ(f, 3.0f);
    const float fallback = 7.5f;
    root.getFloat("absent", f, &fallback);
    EXPECT_EQ(f, 7.5f);
    std::string s;
    const std::string dflt = "d";
    // getString on a node that is not an object acts as for a missing key and takes the default.
    JsonValue(&j["num"], "x.num").getString("k", s, &dflt);  // not an object: as for a missing key
    EXPECT_EQ(s, "d");
}

TEST(JsonValue, WalksOneLevelDownWithPaths) {
    nlohmann::json j = nlohmann::json::parse(R"({"obj": {"b": 2, "a": 1}, "arr": ["x", "y"], "s": "one", "n": null})");
    const JsonValue root(&j, "f");
    // arrayItems on an object yields its values in key order with index paths. nlohmann::json
    // keeps object keys sorted, so "a" comes before "b". A scalar gives one item and null gives
    // none.
    auto fromObject = root.child("obj").arrayItems();
    ASSERT_EQ(fromObject.size(), 2u);
    EXPECT_EQ(fromObject[0].getNode()->get<int>(), 1);  // key order
    EXPECT_EQ(fromObject[1].getPath(), "f.obj[1]");
    auto single = root.child("s").arrayItems();
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].getPath(), "f.s[0]");
    EXPECT_TRUE(root.child("n").arrayItems().empty());

    // objectItems on an array keys each element by its index as a string, giving paths such as
    // "f.arr.1".
    auto items = root.child("arr").objectItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at("1").getPath(), "f.arr.1");
    EXPECT_EQ(root.child("arr").getStringArray(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(root.child("s").getStringArray(), (std::vector<std::string>{"one"}));
}

TEST(JsonValue, ObjectIntsConvertNumbersAndBooleans) {
    nlohmann::json j = nlohmann::json::parse(R"({"d": -2.9, "b": true, "big": 4294967297})");
    auto ints = JsonValue(&j, "f").objectInts();
    // -2.9 truncates toward zero to -2 and true gives 1. 4294967297 = 2^32 + 1 keeps only its low
    // 32 bits, giving 1.
    EXPECT_EQ(ints.at("d"), -2);
    EXPECT_EQ(ints.at("b"), 1);
    EXPECT_EQ(ints.at("big"), 1);
}
