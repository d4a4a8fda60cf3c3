// What the story overlay shows for each level: the title, the story and the instruction. A plain
// table with no dependencies, so that whatever speaks or checks these texts reads the same words.
#pragma once

struct LevelTexts {
    const char* title;
    const char* story;
    const char* instruction;
};

// By level number; row 0 and the dress-up levels (7, 8), which have no story overlay, are empty.
inline constexpr LevelTexts kLevelTexts[9] = {
    {"", "", ""},
    {"Suhagraat",
     "Wedding may be a universal celebration, but sometimes it becomes an unbelievably crazy "
     "adventure. Suhagraat is also the night where the relatives and friends make fun of the "
     "groom, teasing him for his impatience in joining his bride.",
     "Use hint to know what to do or tap on the objects for making different activities "
     "happen."},
    {"",
     "Rasoi ceremony Post marriage, as per tradition, the new bride in the house takes over the "
     "duties of the kitchen from her mother-in-law. To introduce the bride to the new kitchen, "
     "like an ice-breaker, the Rasoi ceremony is held where the bride generally cooks something "
     "sweet for the very first time.",
     "Tap on the hint button to see the hints."},
    {"Honeymoon Plans",
     "The honeymoon is a much-needed respite after months of wedding prep. For many couples, "
     "it's also the trip of a lifetime \u2014 the first long, exotic trip you'll take together. "
     "While it sounds heavenly, the task of honeymoon planning (on top of wedding planning) can "
     "get stressful.",
     "Converse with your hubby by clicking the correct box to plan your honeymoon perfectly."},
    {"Packing bags",
     "As after marriage, wife takes care of all the things of husband, right from socks to "
     "comb. Help her pack the bags for honeymoon by finding the hidden objects and to complete "
     "it before time.",
     "Tap on the clothes showed in the callouts."},
    {"Passport verification",
     "So the couple is now ready to board the flight for Mauritius, but they need to pass "
     "through check in process.",
     "Spot the similarities between the real person and the picture. You need to find 4 "
     "similarities in each picture."},
    {"Honeymoon destination",
     "For most couples, a mix of adventure and relaxation makes for the perfect honeymoon. "
     "You'll want to explore new things and take part in exciting activities together like "
     "water sports.",
     "make the couple love each other until they are alone by presing on character."},
    {"", "", ""},
    {"", "", ""},
};
