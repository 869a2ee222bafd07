// The region code read out of the lookup page, anywhere in it and however long.
#include "ads/location/LocationDefiner.h"

#include <gtest/gtest.h>

TEST(RegionCodeTest, TheFirstAssignmentIsFoundAnywhereInThePage) {
    const std::string longCode(300, 'q');
    const std::pair<std::string, std::string> cases[] = {
        {"google.kHL='uk'", "uk"},
        {"x google.kHL='pt-BR';", "pt-BR"},
        {"google.kHL='en-'", "en-"},
        {"googleXkHL='de'", "de"},             // any character between the two parts
        {"google\nkHL='de'", ""},              // but not a line break
        {"google.kHL='' google.kHL='fr'", "fr"},
        {"google.kHL='e1' google.kHL='ru'", "ru"},
        {"kHL='ru'", ""},
        {"oogle.kHL='ru'", ""},
        {"google.kHL='ru", ""},
        {"google.kHL='" + longCode + "'", longCode},
        {std::string(200, 'x') + "google.kHL='a-" + std::string(200, 'b') + "'", "a-" + std::string(200, 'b')},
        {std::string(1u << 20, 'z') + "google.kHL='tr'", "tr"},
    };
    for (const auto& [page, code] : cases)
        EXPECT_EQ(ads::LocationDefiner::ExtractCode(page), code) << page.substr(0, 60);
}
