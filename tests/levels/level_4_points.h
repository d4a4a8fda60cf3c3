// Where a finger picks each wardrobe item of the packing level, in design points (the layer at
// scale 1): a point on the item with a patch around it where nothing drawn over it, and not the
// open door, takes the touch. The level tests check every point; the end-to-end runs drag from
// them.
#pragma once

namespace lv::test {

// By item number 1..56; row 0 is empty.
inline constexpr float kLevel4PickPoints[57][2] = {
    {0, 0},     {212, 678}, {211, 599}, {213, 522}, {208, 457},  // 1-4
    {208, 381}, {171, 310}, {237, 308}, {310, 679},              // 5-8
    {319, 602}, {319, 519}, {323, 449}, {321, 382},              // 9-12
    {313, 317}, {419, 661}, {478, 660}, {511, 662},              // 13-16
    {538, 661}, {562, 702}, {427, 480}, {476, 474},              // 17-20
    {501, 475}, {526, 480}, {553, 482}, {422, 325},              // 21-24
    {484, 324}, {541, 320}, {636, 658}, {678, 642},              // 25-28
    {702, 646}, {727, 644}, {750, 644}, {620, 511},              // 29-32
    {673, 514}, {701, 522}, {727, 514}, {753, 523},              // 33-36
    {634, 409}, {705, 408}, {603, 383}, {684, 383},              // 37-40
    {748, 382}, {608, 316}, {656, 313}, {693, 316},              // 41-44
    {732, 316}, {771, 314}, {833, 645}, {835, 570},              // 45-48
    {833, 488}, {838, 410}, {833, 317}, {943, 656},              // 49-52
    {946, 575}, {944, 497}, {942, 414}, {947, 321},              // 53-56
};

}  // namespace lv::test
