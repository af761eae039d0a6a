// The printable form and equality every model gets from the base, and the list reading that builds
// elements of a derived class.
#include "service/models/ModelDescription.h"
#include "service/models/ResPageData.h"
#include "tests/support/PlatformTest.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace descriptiontest {

using kit::Json;

class Leaf : public ResponseModel<Leaf> {
public:
    std::optional<std::string> name;
    // A float and not a double, which is why the printed form ends in f, as in 0.575f.
    float rate = 0;

protected:
    void readDictionary(const kit::JsonValue& d) override
    {
        BaseResponse::readDictionary(d);
        readText(d, "name", name);
        readSingle(d, "rate", rate);
    }
    void describe(ModelDescription& description) const override
    {
        // The fields print in the order they are added, so calling the base first puts inherited
        // fields in front.
        BaseResponse::describe(description);
        description.add("name", name);
        description.add("rate", rate);
    }
};

// Reads the name from a second, shorter key and adds no describe of its own. Its fields print
// through Leaf, yet under the name LiveLeaf, which shows that the printed class is the object's
// real one.
class LiveLeaf : public ResponseModel<LiveLeaf, Leaf> {
protected:
    void readDictionary(const kit::JsonValue& d) override
    {
        Leaf::readDictionary(d);
        readText(d, "n", name);
    }
};

class Tree : public ResponseModel<Tree, ResPageData> {
public:
    long count = 0;
    bool flag = false;
    double real = 0;
    std::optional<kit::Date> time;
    std::shared_ptr<Leaf> leaf;
    ModelList<Leaf> leaves;

protected:
    void readDictionary(const kit::JsonValue& d) override
    {
        ResPageData::readDictionary(d);
        readInteger(d, "count", count);
        readFlag(d, "flag", flag);
        readDouble(d, "real", real);
        readTime(d, "time", time, TimeShift::None);
        readModel(d, "leaf", leaf);
        // The list is typed by Leaf but its elements are built as LiveLeaf. With Leaf alone the
        // key "n" would not be read and the first element would have no name.
        readList<Leaf, LiveLeaf>(d, "leaves", leaves);
    }
    void describe(ModelDescription& description) const override
    {
        ResPageData::describe(description);
        description.add("count", count);
        description.add("flag", flag);
        description.add("real", real);
        description.add("time", time);
        description.add("leaf", leaf);
        description.add("leaves", leaves);
    }
};

class ModelDescriptionTest : public testsupport::PlatformTest { };

TEST_F(ModelDescriptionTest, PrintsClassAndFieldsAwayFromTheirInitialValues)
{
    // The page number is not sent, so it stays 0 and must not be printed. The name holds quotes
    // and a line break to show that text is escaped.
    auto tree = Tree::initWithDictionary(Json::parse(R"({
        "total": 3, "count": -2, "flag": 1, "real": 0.1, "time": 5,
        "leaf": {"name": "a \"b\"\n", "rate": "0.575"},
        "leaves": [{"n": "x"}, {}]
    })"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->description(),
        "descriptiontest::Tree{totalCount=3, count=-2, flag=true, real=0.1, time=@5, "
        "leaf=descriptiontest::Leaf{name=\"a \\\"b\\\"\\n\", rate=0.575f}, "
        "leaves=[descriptiontest::LiveLeaf{name=\"x\"}, descriptiontest::LiveLeaf{}]}");
    std::ostringstream stream;
    stream << *tree->leaf;
    EXPECT_EQ(stream.str(), tree->leaf->description());
    // With every field at its initial value only the class name and empty braces remain.
    EXPECT_EQ(Tree::initWithDictionary(Json::object())->description(), "descriptiontest::Tree{}");
}

TEST_F(ModelDescriptionTest, EqualityComparesClassesAndValuesDeeply)
{
    // Reading the same JSON twice gives separate child objects, so a and b are equal only if the
    // comparison follows the pointers. The change of one name deep in the list then has to make
    // them differ.
    auto json = Json::parse(R"({"leaf": {"name": "a"}, "leaves": [{"n": "x"}]})");
    auto a = Tree::initWithDictionary(json);
    auto b = Tree::initWithDictionary(json);
    EXPECT_EQ(*a, *b);
    (*b->leaves)[0]->name = "y";
    EXPECT_NE(*a, *b);

    // Same fields, different classes.
    EXPECT_NE(static_cast<const BaseResponse&>(*Leaf::initWithDictionary(Json::object())),
        static_cast<const BaseResponse&>(*LiveLeaf::initWithDictionary(Json::object())));
    // An empty text is a value; none is not.
    auto none = Leaf::initWithDictionary(Json::object());
    // The name is present but has no characters, which must not compare equal to a name that was
    // never set.
    auto empty = Leaf::initWithDictionary(Json::parse(R"({"name": ""})"));
    EXPECT_NE(*none, *empty);
}

TEST_F(ModelDescriptionTest, SingleFieldsHoldTheFloatNearestTheValue)
{
    // The field equals 0.575f, not the double 0.575, which is a slightly different number.
    auto leaf = Leaf::initWithDictionary(Json::parse(R"({"rate": 0.575})"));
    EXPECT_EQ(leaf->rate, 0.575f);
    // Multiplied in single precision the rate is 57.5, which rounds to 58 as a whole percentage.
    EXPECT_EQ(leaf->rate * 100.0f, 57.5f);
    // Reading stops at the comma, so of "  -0.25,1" only the first number counts. Text without a
    // number gives 0.
    EXPECT_EQ(BaseResponse::singleFromText("  -0.25,1"), -0.25f);
    EXPECT_EQ(BaseResponse::singleFromText("x"), 0.0f);
}

}
