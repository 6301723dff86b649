package com.pelu.zuvo.module.medal;

import org.zuvo.testhost.Calls;

/** The medal album's activity: user, album and coin-centre host methods, and its natives. */
public final class MedalActivity {
    private MedalActivity() {}

    public static void openCoinBillPage() { Calls.record("MedalActivity", "openCoinBillPage"); }
    public static void closeVelmoraIndexPage() { Calls.record("MedalActivity", "closeVelmoraIndexPage"); }
    public static String getUserIdString() { return answer("getUserIdString"); }
    public static String getMedalCachePath() { return answer("getMedalCachePath"); }
    public static String getTempPath() { return answer("getTempPath"); }
    public static String getHeadImagePath() { return answer("getHeadImagePath"); }
    public static String getBookListJson() { return answer("getBookListJson"); }
    public static String getDownloadMedalImageSuffixStr() { return answer("getDownloadMedalImageSuffixStr"); }
    public static void updateUserDetail() { Calls.record("MedalActivity", "updateUserDetail"); }
    public static void commitCoinMedalData() { Calls.record("MedalActivity", "commitCoinMedalData"); }
    public static boolean getIsOpenVelmora() {
        Calls.record("MedalActivity", "getIsOpenVelmora");
        return Calls.flag("getIsOpenVelmora");
    }
    public static boolean getIsVip() {
        Calls.record("MedalActivity", "getIsVip");
        return Calls.flag("getIsVip");
    }
    public static int getVipType() {
        Calls.record("MedalActivity", "getVipType");
        return Calls.number("getVipType");
    }
    public static void shareMedal(int a, String b, String c, String d, int e, int f) {
        Calls.record("MedalActivity", "shareMedal", a, b, c, d, e, f);
    }

    private static String answer(String method) {
        Calls.record("MedalActivity", method);
        return Calls.text(method);
    }

    public static native void setGameResDir(String dir);
    public static native void setDefaultCategoryId(int id);
    public static native void notifyFinishDailyTaskEvent();
    public static native void notifyUserInfoChange();
    public static native void setZuvoCoinCenterDefaultTab(int tab);
}
