// The desktop runner `lumivale`: the game in a window, or headless on a script (--help).
#include "platform/launch.h"

int main(int argc, char** argv) {
    return runLumivale(argc, argv);
}
