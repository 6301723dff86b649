package org.zuvo.app;

import org.zuvo.testhost.Calls;

/** The book player's activity: host methods the library calls, and its natives. */
public final class AppActivity {
    private AppActivity() {}

    public static void setOrientation(int orientation) { Calls.record("AppActivity", "setOrientation", orientation); }
    public static void setScreenLock(boolean lock) { Calls.record("AppActivity", "setScreenLock", lock); }
    public static void setCollectBook(int bookId, boolean collect) {
        Calls.record("AppActivity", "setCollectBook", bookId, collect);
    }
    public static boolean getIsCollectBook(int bookId) {
        Calls.record("AppActivity", "getIsCollectBook", bookId);
        return Calls.flag("getIsCollectBook");
    }
    public static boolean checkIsReaded(int a, int b) {
        Calls.record("AppActivity", "checkIsReaded", a, b);
        return Calls.flag("checkIsReaded");
    }
    public static boolean getIsOpenQuestion() {
        Calls.record("AppActivity", "getIsOpenQuestion");
        return Calls.flag("getIsOpenQuestion");
    }
    public static void shareBook(String a, String b, String c, String d, int e) {
        Calls.record("AppActivity", "shareBook", a, b, c, d, e);
    }
    public static void openCollectionBookInfo() { Calls.record("AppActivity", "openCollectionBookInfo"); }
    public static void buyCollectionBook() { Calls.record("AppActivity", "buyCollectionBook"); }
    public static String getCollectionInfo() {
        Calls.record("AppActivity", "getCollectionInfo");
        return Calls.text("getCollectionInfo");
    }
    public static void removeLaunchImage() { Calls.record("AppActivity", "removeLaunchImage"); }
    public static String getCurBookTargetDirPath(int bookId) {
        Calls.record("AppActivity", "getCurBookTargetDirPath", bookId);
        return Calls.text("getCurBookTargetDirPath");
    }

    public static native void startPlay(String bookJson, String bookDir, int page, String collectionJson);
    public static native void noticeScreenRotate(int orientation, int width, int height);
    public static native void noticePausePlay();
    public static native void noticeResumePlay();
    public static native void noticeBuyBookSuccess();
    public static native void setSceneType(int type);
    public static native void immediateFinish();
    public static native boolean getIsLayerTurnning();
}
