// The ad SDK's class as the phone library meets it: it loads the library, as the host does, and
// notes every call the game makes, for the test to read back.
package com.quillon;

public final class rorireravi {
    private static final StringBuilder journal = new StringBuilder();
    private static int heightQueries = 0;

    private static synchronized void note(String call) {
        if (journal.length() > 0) journal.append('|');
        journal.append(call);
    }

    public static synchronized String drain() {
        String calls = journal.toString();
        journal.setLength(0);
        return calls;
    }

    public static synchronized String heightQueries() { return Integer.toString(heightQueries); }

    public static String loadGame(String path) {
        System.load(path);
        return "loaded";
    }

    // Asked every frame, so counted rather than noted.
    public static synchronized String Get_Banner_Height() {
        ++heightQueries;
        return "90";
    }

    public static void Show_Banner_Bottom() { note("Show_Banner_Bottom"); }
    public static void hide_Banner() { note("hide_Banner"); }
    public static void Show_Banner() { note("Show_Banner"); }
    public static void Show_Interstitial_AD() { note("Show_Interstitial_AD"); }
    public static void Show_Cross_Full_AD() { note("Show_Cross_Full_AD"); }
    public static void Show_More_Games() { note("Show_More_Games"); }
    public static void Show_Box_Landscape_Right() { note("Show_Box_Landscape_Right"); }
    public static void Hide_Box() { note("Hide_Box"); }
}
