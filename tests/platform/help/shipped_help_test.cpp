// The help file the build ships: the topics the program opens are there and say what a user of
// the saver needs to know.
#include "platform/help/help_files.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::help;

namespace {

// Loads the built help file and looks in three of its topics for the words a reader needs, so that
// an edit of the help text cannot drop a setting unnoticed. PlainText() flattens a topic into one
// string for the search.
std::string PlainText(const Topic& topic) {
    std::string all = topic.title;
    for (const Block& block : topic.blocks)
        for (const Span& span : block.spans)
            all += " " + span.text;
    return all;
}

} // namespace

TEST(ShippedHelp, HoldsTheTopicsTheProgramOpens) {
    Document doc;
    std::string error;
    ASSERT_TRUE(LoadHelpFile(ORV_BUILT_HELP_FILE, &doc, &error)) << error;
    EXPECT_EQ(doc.title, "Orv Grainfall Help");
    // The comparison is exact in letter case and blanks. Spans are joined with an extra blank, so
    // a phrase of several words is found only if it stands whole in the title or in one span, not
    // split by the edge of a link.
    const struct {
        uint32_t context;
        std::vector<const char*> mentions;
    } cases[] = {
        {1040,
         {"Density",
          "0 to 25",
          "Speed",
          "1 to 10",
          "Color",
          "Erase background",
          "black field",
          "desktop",
          "Sand Patterns",
          "Random",
          "Bands",
          "Streams",
          "Narrow Sources",
          "Wide Sources",
          "No Password",
          "Saver Password",
          "Network Password",
          "Set Password",
          "OK",
          "Cancel"}},
        {1041, {"Random", "Bands", "Streams", "Narrow Sources", "Wide Sources"}},
        {9000,
         {"Old Password", "New Password", "Retype New Password", "20 characters",
          "Letter case is ignored"}},
    };
    for (const auto& c : cases) {
        const Topic* topic = doc.Find(c.context);
        // Stops before the pointer is used when the topic is absent.
        ASSERT_NE(topic, nullptr) << c.context;
        std::string text = PlainText(*topic);
        for (const char* word : c.mentions)
            EXPECT_NE(text.find(word), std::string::npos) << c.context << " lacks " << word;
    }
}
