// The armature XML reader: what a good file turns into, and that every kind
// of bad file is refused with a reason rather than half-read.
#include <gtest/gtest.h>

#include "engine/armature/ArmatureDataParser.h"

using namespace engine;

namespace {

// Bones are listed child first on purpose: the reader must order them.
const char* kGood = R"(<?xml version="1.0" encoding="UTF-8"?>
<armature name="walker" version="1">
  <bone name="head" parent="body" x="0" y="30" z="2">
    <display frame="walker/head.png" x="1" y="2"/>
    <display frame="walker/head_hurt.png"/>
  </bone>
  <bone name="body" parent="" x="0" y="20" rotation="5" scaleX="2" scaleY="0.5" z="0">
    <display frame="walker/body.png"/>
  </bone>
  <bone name="c1" parent="body" z="1" display="-1">
    <display frame="walker/hitbox.png"/>
  </bone>
  <bone name="pivot"/>
  <movement name="run" duration="30">
    <track bone="body">
      <key frame="30" y="20" rotation="0"/>
      <key frame="0" x="3" y="20" rotation="0" scaleX="1" scaleY="1" opacity="255" display="0" tween="1"/>
      <key frame="15" y="24" rotation="-5" opacity="128" tween="0"/>
    </track>
    <track bone="head"/>
  </movement>
  <movement name="die" duration="12" loop="0" blend="4">
    <track bone="head"><key frame="0" display="1"/></track>
  </movement>
</armature>)";

}  // namespace

// Reads the walker file and compares nearly every value. The file lists head, body, c1, pivot, and
// the result is body, pivot, head, c1: the two bones without a parent come first, then the body's
// children, each group in file order.
TEST(ArmatureParser, ReadsBonesMovementsAndFillsOmittedValuesFromTheSetup) {
    std::string error;
    auto data = ArmatureDataParser::parse(kGood, "walker.xml", &error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->name, "walker");
    EXPECT_EQ(data->sourceFile, "walker.xml");
    ASSERT_EQ(data->bones.size(), 4u);
    // Parents before children, otherwise file order.
    EXPECT_EQ(data->bones[0].name, "body");
    EXPECT_EQ(data->bones[1].name, "pivot");
    EXPECT_EQ(data->bones[2].name, "head");
    EXPECT_EQ(data->bones[3].name, "c1");
    // Bones are found by name after sorting, and these indexes point into the sorted list, as do
    // the parent values.
    int body = data->findBone("body"), head = data->findBone("head"), c1 = data->findBone("c1");
    EXPECT_EQ(data->bones[size_t(head)].parent, body);
    EXPECT_EQ(data->bones[size_t(c1)].parent, body);
    // An empty parent attribute counts as no parent, which is stored as -1.
    EXPECT_EQ(data->bones[size_t(body)].parent, -1);
    // The head was declared first and keeps that place here, although it now sits at index 2.
    EXPECT_EQ(data->bones[size_t(head)].fileOrder, 0);
    EXPECT_EQ(data->bones[size_t(head)].z, 2);

    const BoneData& b = data->bones[size_t(body)];
    EXPECT_FLOAT_EQ(b.setup.y, 20.0f);
    EXPECT_FLOAT_EQ(b.setup.rotation, 5.0f);
    EXPECT_FLOAT_EQ(b.setup.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(b.setup.scaleY, 0.5f);
    // The body has one display and does not say which to use, so it starts on the first.
    EXPECT_EQ(b.setup.displayIndex, 0);
    // Here the file asks for -1, so the bone starts with nothing shown although it has a display.
    EXPECT_EQ(data->bones[size_t(c1)].setup.displayIndex, -1);
    // The pivot has no displays at all, so its index is -1 without being told.
    EXPECT_EQ(data->bones[size_t(data->findBone("pivot"))].setup.displayIndex, -1);
    ASSERT_EQ(data->bones[size_t(head)].displays.size(), 2u);
    EXPECT_EQ(data->bones[size_t(head)].displays[0].frameName, "walker/head.png");
    EXPECT_FLOAT_EQ(data->bones[size_t(head)].displays[0].x, 1.0f);
    EXPECT_FLOAT_EQ(data->bones[size_t(head)].displays[0].y, 2.0f);

    const MovementData* run = data->findMovement("run");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->duration, 30);
    EXPECT_TRUE(run->loop);        // loops unless the file says otherwise
    EXPECT_EQ(run->blend, 0);
    ASSERT_EQ(run->tracks.size(), 1u);   // the empty head track is dropped
    // trackOfBone has an entry for each bone, and -1 marks a bone this movement does not move.
    EXPECT_EQ(run->trackOfBone[size_t(head)], -1);
    // This takes two steps: bone index to track index, then track index to track. A -1 must be
    // ruled out before the second step.
    const TrackData& t = run->tracks[size_t(run->trackOfBone[size_t(body)])];
    ASSERT_EQ(t.keys.size(), 3u);
    // The file gives the keys as 30, 0, 15, and the reader sorts them by frame.
    EXPECT_EQ(t.keys[0].frame, 0);
    EXPECT_EQ(t.keys[1].frame, 15);
    EXPECT_EQ(t.keys[2].frame, 30);
    EXPECT_FLOAT_EQ(t.keys[0].pose.x, 3.0f);
    EXPECT_FLOAT_EQ(t.keys[1].pose.x, 0.0f);           // omitted: the setup's x
    EXPECT_FLOAT_EQ(t.keys[1].pose.scaleX, 2.0f);      // omitted: the setup's scale
    EXPECT_FLOAT_EQ(t.keys[1].pose.opacity, 128.0f);
    EXPECT_FALSE(t.keys[1].tween);
    EXPECT_TRUE(t.keys[2].tween);                      // tween defaults to on
    // Opacity has no setup value in the file, so a key that leaves it out is fully opaque.
    EXPECT_FLOAT_EQ(t.keys[2].pose.opacity, 255.0f);

    const MovementData* die = data->findMovement("die");
    ASSERT_TRUE(die);
    EXPECT_FALSE(die->loop);
    EXPECT_EQ(die->blend, 4);
    // The key picks the head's second picture. Display indexes count from 0.
    EXPECT_EQ(die->tracks[size_t(die->trackOfBone[size_t(head)])].keys[0].pose.displayIndex, 1);
}

// Numbers may have spaces around them, a leading plus or an exponent, so "-2e1" reads as -20.
// Flags may be written as words as well as 0 and 1.
TEST(ArmatureParser, AcceptsPlusSignsSpacesAndWordFlags) {
    const char* xml = R"(<armature name="a"><bone name="b" x=" +4.5 " y="-2e1"><display frame="f"/></bone>
        <movement name="m" duration=" 10 " loop="false"><track bone="b">
        <key frame="0" tween="true"/></track></movement></armature>)";
    std::string error;
    auto data = ArmatureDataParser::parse(xml, "a.xml", &error);
    ASSERT_TRUE(data) << error;
    EXPECT_FLOAT_EQ(data->bones[0].setup.x, 4.5f);
    EXPECT_FLOAT_EQ(data->bones[0].setup.y, -20.0f);
    EXPECT_FALSE(data->findMovement("m")->loop);
}

struct BadCase {
    const char* label;
    // The mark lets a case replace the whole document, which is needed for faults in the outer
    // element itself.
    const char* body;      // inside <armature name="a"> ... </armature> unless it starts with '!'
    const char* reason;    // a piece of the expected message
};

class ArmatureParserRejects : public ::testing::TestWithParam<BadCase> {};

// A refusal has two parts, a null result and a message with the expected words, so a file refused
// for the wrong reason also fails.
TEST_P(ArmatureParserRejects, WithAReason) {
    const BadCase& c = GetParam();
    // The mark itself is cut off, so a body of only "!" gives the parser an empty text.
    std::string xml = c.body[0] == '!' ? std::string(c.body + 1)
                                       : std::string("<armature name=\"a\">") + c.body + "</armature>";
    std::string error;
    EXPECT_EQ(ArmatureDataParser::parse(xml, "bad.xml", &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << "message: " << error;
}

// Wraps keys in a movement of 10 frames on a bone with one display, so frame 11 and display 1 are
// each just past the end. The argument must be a string literal, because the pieces are joined by
// the compiler.
#define MOVE(keys) R"(<bone name="b"><display frame="f"/></bone><movement name="m" duration="10"><track bone="b">)" keys "</track></movement>"

// Apart from the faults in the document as a whole, each entry breaks one rule in an otherwise
// acceptable armature. Several share the words "out of range", so there the label is what tells
// which limit was hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArmatureParserRejects,
    ::testing::Values(
        BadCase{"empty", "!", "malformed XML"},
        BadCase{"truncated", "!<armature name=\"a\"><bone", "malformed XML"},
        BadCase{"wrong root", "!<skeleton name=\"a\"/>", "expected <armature>"},
        BadCase{"no name", "!<armature/>", "no name"},
        BadCase{"future version", "!<armature name=\"a\" version=\"2\"/>", "version"},
        BadCase{"bone without name", "<bone x=\"1\"/>", "has no name"},
        BadCase{"duplicate bone", "<bone name=\"b\"/><bone name=\"b\"/>", "duplicate bone"},
        BadCase{"missing parent", "<bone name=\"b\" parent=\"ghost\"/>", "parent \"ghost\" not found"},
        BadCase{"own parent", "<bone name=\"b\" parent=\"b\"/>", "cycle"},
        BadCase{"two-bone cycle", "<bone name=\"b\" parent=\"c\"/><bone name=\"c\" parent=\"b\"/>", "cycle"},
        BadCase{"text for a number", "<bone name=\"b\" x=\"abc\"/>", "not a number"},
        BadCase{"trailing junk", "<bone name=\"b\" y=\"3px\"/>", "not a number"},
        BadCase{"nan", "<bone name=\"b\" rotation=\"nan\"/>", "not a number"},
        BadCase{"infinity", "<bone name=\"b\" scaleX=\"inf\"/>", "not a number"},
        BadCase{"absurd position", "<bone name=\"b\" x=\"1e30\"/>", "out of range"},
        BadCase{"absurd scale", "<bone name=\"b\" scaleY=\"1e5\"/>", "out of range"},
        BadCase{"display without frame", "<bone name=\"b\"><display x=\"1\"/></bone>", "without a frame"},
        BadCase{"setup display out of range", "<bone name=\"b\" display=\"1\"><display frame=\"f\"/></bone>",
                "out of range"},
        BadCase{"fractional z", "<bone name=\"b\" z=\"1.5\"/>", "not an integer"},
        BadCase{"movement without name", "<movement duration=\"3\"/>", "movement without a name"},
        BadCase{"duplicate movement", "<movement name=\"m\" duration=\"3\"/><movement name=\"m\" duration=\"3\"/>",
                "duplicate movement"},
        BadCase{"no duration", "<movement name=\"m\"/>", "missing attribute duration"},
        BadCase{"zero duration", "<movement name=\"m\" duration=\"0\"/>", "out of range"},
        BadCase{"negative duration", "<movement name=\"m\" duration=\"-5\"/>", "out of range"},
        BadCase{"absurd duration", "<movement name=\"m\" duration=\"99999999999999999999\"/>", "out of range"},
        BadCase{"bad loop flag", "<movement name=\"m\" duration=\"3\" loop=\"yes\"/>", "must be 0 or 1"},
        BadCase{"track of unknown bone", "<movement name=\"m\" duration=\"3\"><track bone=\"x\"/></movement>",
                "no such bone"},
        BadCase{"two tracks for a bone",
                R"(<bone name="b"/><movement name="m" duration="3"><track bone="b"><key frame="0"/></track><track bone="b"/></movement>)",
                "two tracks"},
        BadCase{"key without frame", MOVE("<key x=\"1\"/>"), "missing attribute frame"},
        BadCase{"key after the end", MOVE("<key frame=\"11\"/>"), "out of range"},
        BadCase{"two keys on a frame", MOVE("<key frame=\"2\"/><key frame=\"2\" x=\"1\"/>"), "two keys at frame 2"},
        BadCase{"opacity above 255", MOVE("<key frame=\"0\" opacity=\"300\"/>"), "out of range"},
        BadCase{"negative opacity", MOVE("<key frame=\"0\" opacity=\"-1\"/>"), "out of range"},
        BadCase{"key display out of range", MOVE("<key frame=\"0\" display=\"1\"/>"), "out of range"},
        BadCase{"bad tween", MOVE("<key frame=\"0\" tween=\"2\"/>"), "must be 0 or 1"}),
    [](const ::testing::TestParamInfo<BadCase>& tp) {
        std::string n;
        // Test names may hold only letters, digits and underscores, so "two-bone cycle" becomes
        // "two_bone_cycle". Labels must still differ after this change, since the names have to be
        // unique.
        for (const char* p = tp.param.label; *p; ++p) n += std::isalnum(unsigned(*p)) ? *p : '_';
        return n;
    });

TEST(ArmatureParser, RejectsTooManyBones) {
    std::string xml = "<armature name=\"a\">";
    // The loop includes the limit itself, which makes one bone too many. Each name is different,
    // so the duplicate check cannot be what refuses the file.
    for (int i = 0; i <= ArmatureDataParser::kMaxBones; ++i) xml += "<bone name=\"b" + std::to_string(i) + "\"/>";
    xml += "</armature>";
    std::string error;
    EXPECT_EQ(ArmatureDataParser::parse(xml, "big.xml", &error), nullptr);
    EXPECT_NE(error.find("bones"), std::string::npos) << error;
}

// The chain is declared from its deepest child up to its root, the worst order for a reader that
// must put parents first.
TEST(ArmatureParser, DeepChainIsOrderedParentsFirst) {
    // 500 bones, each the parent of the one declared before it.
    std::string xml = "<armature name=\"a\">";
    for (int i = 0; i < 500; ++i) {
        xml += "<bone name=\"b" + std::to_string(i) + "\"";
        // Bone b0 hangs on b1, b1 on b2 and so on; b499 gets no parent and is the root.
        if (i < 499) xml += " parent=\"b" + std::to_string(i + 1) + "\"";
        xml += "/>";
    }
    xml += "</armature>";
    // The error text is optional, so null may be passed when the caller does not want it.
    auto data = ArmatureDataParser::parse(xml, "chain.xml", nullptr);
    ASSERT_TRUE(data);
    // A parent's index must be lower than the bone's own. The root passes as well, since its -1 is
    // below 0.
    for (size_t i = 0; i < data->bones.size(); ++i) EXPECT_LT(data->bones[i].parent, int(i));
    // The bone declared last has to come out first.
    EXPECT_EQ(data->bones[0].name, "b499");
}
