package com.pelu.zuvo.base;

import org.zuvo.testhost.Calls;

/** The base activity of the host's native pages: host methods and natives. */
public final class ZuvoBaseActivity {
    private ZuvoBaseActivity() {}

    public static void openZuvoCenter(boolean flag) { Calls.record("ZuvoBaseActivity", "openZuvoCenter", flag); }
    public static void openRedirectUri(String uri, boolean flag) {
        Calls.record("ZuvoBaseActivity", "openRedirectUri", uri, flag);
    }
    public static void collectOrderData(String a, String b, String tag) {
        Calls.record("ZuvoBaseActivity", "collectOrderData", a, b, tag);
    }
    public static void openBookPlayer(String bookId) { Calls.record("ZuvoBaseActivity", "openBookPlayer", bookId); }
    public static void noticeNativeInitialized() { Calls.record("ZuvoBaseActivity", "noticeNativeInitialized"); }
    public static void showToast(String text) {
        Calls.record("ZuvoBaseActivity", "showToast", text);
    }
    public static void vibrator() { Calls.record("ZuvoBaseActivity", "vibrator"); }
    public static void cancelVibrator() { Calls.record("ZuvoBaseActivity", "cancelVibrator"); }

    public static String getServerDomainName() { return answer("getServerDomainName"); }
    public static String getUserAgentString() { return answer("getUserAgentString"); }
    public static String getCookieString() { return answer("getCookieString"); }
    public static String getDateString() { return answer("getDateString"); }
    public static String getRDIString() { return answer("getRDIString"); }
    public static String getAuthorizationString(String method, String accept, String date, String rdi, String path,
                                                String body) {
        Calls.record("ZuvoBaseActivity", "getAuthorizationString", method, accept, date, rdi, path, body);
        return Calls.text("getAuthorizationString");
    }
    public static void trackHabit(String name, String params) {
        Calls.record("ZuvoBaseActivity", "trackHabit", name, params);
    }

    private static String answer(String method) {
        Calls.record("ZuvoBaseActivity", method);
        return Calls.text(method);
    }

    public static native void nativeEngineEnd();
    public static native void setDirectorRunning(int running);
    public static native void immediateFinish();
    public static native void setSceneType(int type);
    public static native void setIsAndroidHD(boolean hd);
    public static native int getRunningSceneType();
}
