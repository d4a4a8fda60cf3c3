// What each level says: the story overlay's title, story and instruction, and the short cue
// spoken when the level begins. A plain table with no dependencies: the overlay shows these
// words and the sound generator speaks the very same ones.
#pragma once

struct LevelTexts {
    const char* title;
    const char* story;
    const char* instruction;
    const char* cue;  // "sound_N.mp3"
};

// By level number; row 0 is empty. The dress-up levels (7, 8) open without a story overlay:
// their story and instruction are only spoken.
inline constexpr LevelTexts kLevelTexts[9] = {
    {"", "", "", ""},
    {"Suhagraat",
     "Wedding may be a universal celebration, but sometimes it becomes an unbelievably crazy "
     "adventure. Suhagraat is also the night where the relatives and friends make fun of the "
     "groom, teasing him for his impatience in joining his bride.",
     "Use hint to know what to do or tap on the objects for making different activities "
     "happen.",
     "Let's give the couple some privacy!"},
    {"",
     "Rasoi ceremony Post marriage, as per tradition, the new bride in the house takes over the "
     "duties of the kitchen from her mother-in-law. To introduce the bride to the new kitchen, "
     "like an ice-breaker, the Rasoi ceremony is held where the bride generally cooks something "
     "sweet for the very first time.",
     "Tap on the hint button to see the hints.", "Let's cook something sweet!"},
    {"Honeymoon Plans",
     "The honeymoon is a much-needed respite after months of wedding prep. For many couples, "
     "it's also the trip of a lifetime \u2014 the first long, exotic trip you'll take together. "
     "While it sounds heavenly, the task of honeymoon planning (on top of wedding planning) can "
     "get stressful.",
     "Converse with your hubby by clicking the correct box to plan your honeymoon perfectly.",
     "Let's plan the honeymoon!"},
    {"Packing bags",
     "As after marriage, wife takes care of all the things of husband, right from socks to "
     "comb. Help her pack the bags for honeymoon by finding the hidden objects and to complete "
     "it before time.",
     "Tap on the clothes showed in the callouts.", "Let's pack the bags!"},
    {"Passport verification",
     "So the couple is now ready to board the flight for Mauritius, but they need to pass "
     "through check in process.",
     "Spot the similarities between the real person and the picture. You need to find 4 "
     "similarities in each picture.",
     "Let's check the passports!"},
    {"Honeymoon destination",
     "For most couples, a mix of adventure and relaxation makes for the perfect honeymoon. "
     "You'll want to explore new things and take part in exciting activities together like "
     "water sports.",
     "make the couple love each other until they are alone by presing on character.",
     "Fill up the love meter!"},
    {"Dress up",
     "The honeymoon has begun, and there is a lovely day by the water ahead. Time to choose "
     "something beautiful to wear.",
     "Tap the pictures on both sides to choose an outfit, then press Done.",
     "Let's dress up! Pick an outfit from each side."},
    {"Dress up the groom", "Now it is the groom's turn to look his best for the honeymoon.",
     "Tap the trousers and the T-shirts on both sides, then press Done.",
     "Now dress up the groom! Pick trousers and a T-shirt."},
};
