/*
 * Checks where a row of photos goes when it is laid out from a given question, and how photo files
 * are ordered by name. The first two questions share picture 1, and from then on question n shows
 * picture n - 1. The last test holds these places against the pictures PlanLevel gives the same
 * questions, so the two rules can't drift apart.
 */
#include "tools/lessons/PhotoPlaces.h"

#include "tools/lessons/LessonPlan.h"

#include <gtest/gtest.h>

namespace {

struct PlacesCase {
    const char* name;
    int question;
    std::size_t count;
    std::vector<std::string> places;
};

// Question 3 with two photos starts at picture 3 - 1 = 2 and takes 2 and 3; question 12 starts at
// 11.
const PlacesCase kPlacesCases[] = {
    {"a level of ten from its first question",
     1,
     9,
     {"ris/1.jpg", "ris/2.jpg", "ris/3.jpg", "ris/4.jpg", "ris/5.jpg", "ris/6.jpg", "ris/7.jpg",
      "ris/8.jpg", "ris/9.jpg"}},
    {"the second question shares the first picture", 2, 2, {"ris/1.jpg", "ris/2.jpg"}},
    {"from the third question", 3, 2, {"ris/2.jpg", "ris/3.jpg"}},
    {"past the pictures there are", 12, 1, {"ris/11.jpg"}},
    {"no photo", 4, 0, {}},
};

TEST(PhotoPlacesTest, EachPhotoGoesToTheNextQuestionsPicture) {
    for (const PlacesCase& test : kPlacesCases) {
        EXPECT_EQ(PhotoPlaces(test.question, test.count), test.places) << test.name;
    }
}

struct OrderCase {
    const char* name;
    const char* before;
    const char* after;
};

const OrderCase kOrderCases[] = {
    {"numbers by value", "2.jpg", "10.jpg"},
    {"numbers inside names", "фото 9.png", "фото 12.png"},
    {"the same number, then the rest", "3a.jpg", "3b.jpg"},
    {"leading zeros by value", "007.jpg", "8.jpg"},
    {"a name before a longer one", "cat", "cat2"},
    {"letters by their bytes", "apple.jpg", "pear.jpg"},
    {"numbers past 64 bits", "99999999999999999999.jpg", "100000000000000000000.jpg"},
};

TEST(PhotoPlacesTest, PhotosComeInTheOrderAPersonReadsTheirNames) {
    for (const OrderCase& test : kOrderCases) {
        EXPECT_TRUE(NameBefore(test.before, test.after)) << test.name;
        // Both directions are tried, and below a name against itself, because a sort needs a
        // strict order.
        EXPECT_FALSE(NameBefore(test.after, test.before)) << test.name;
    }
    EXPECT_FALSE(NameBefore("5.jpg", "5.jpg"));
}

TEST(PhotoPlacesTest, ALevelsPhotosAreThePicturesItsQuestionsShow) {
    std::string text = "№1\n";
    for (int i = 1; i <= 12; ++i) {
        text += "1+" + std::to_string(i) + "=\n";
    }
    const std::vector<TPlannedQuestion> plan = PlanLevel(text, '1');
    ASSERT_EQ(plan.size(), 12u);
    // Twelve questions need eleven photos, as the first two share one.
    const std::vector<std::string> places = PhotoPlaces(1, 11);
    // The test for i == 0 also keeps i - 1 from wrapping round, since std::size_t is unsigned.
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // The first two questions show the first photo, and question n the photo n - 1.
        EXPECT_EQ(plan[i].picture, places.at(i == 0 ? 0 : i - 1)) << "question " << i + 1;
    }
}

} // namespace
