// A stand-in for the ad class the game asks for its banner height every frame.
package com.quillon;

public final class rorireravi {
    public static volatile String bannerHeight = "90";

    public static String Get_Banner_Height() { return bannerHeight; }
}
