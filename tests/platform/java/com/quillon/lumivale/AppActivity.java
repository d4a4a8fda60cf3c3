// The host activity's side of the phone library: the natives its GL surface calls, driven here
// the way the surface would drive them, and the two static methods the game calls on it.
package com.quillon.lumivale;

public final class AppActivity {
    static native void nativeInit(String assetDir, String dataDir, int width, int height);
    static native void nativeRender();
    static native void nativeOnPause();
    static native void nativeOnResume();
    static native void nativeSurfaceLost();
    static native void nativeSurfaceRecreated(int width, int height);
    static native void nativeTouchesBegin(int id, float x, float y);
    static native void nativeTouchesEnd(int id, float x, float y);
    static native void nativeKeyEvent(int keyCode, boolean pressed);

    private static String assets = "";

    public static String setAssets(String dir) {
        assets = dir;
        return "ok";
    }

    // The surface is 960 x 720 pixels.
    public static String start(String dataDir) {
        nativeInit(assets, dataDir, 960, 720);
        return "started";
    }

    public static String frames(String count) {
        for (int i = Integer.parseInt(count); i > 0; --i) nativeRender();
        return "ok";
    }

    public static String pauseAndResume(String framesBetween) {
        nativeOnPause();
        frames(framesBetween);
        nativeOnResume();
        return "ok";
    }

    // The surface goes and comes back, the game's frames going on meanwhile.
    public static String surfaceGoneAndBack(String framesBetween) {
        nativeSurfaceLost();
        frames(framesBetween);
        nativeSurfaceRecreated(960, 720);
        return "ok";
    }

    public static void launchMarket() {}
    public static void popup1() {}
}
