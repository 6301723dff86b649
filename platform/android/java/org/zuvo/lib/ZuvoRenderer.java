package org.zuvo.lib;

/**
 * The native side of the GL surface. The host's GL thread calls these in the order the
 * surface lives: nativeInit once the surface exists, nativeRender every frame, the pause and
 * resume calls with the activity, and input as it arrives (frame pixels, y down).
 */
public final class ZuvoRenderer {
    private ZuvoRenderer() {}

    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeOnSurfaceChanged(int width, int height);
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    /** Android key code; true when the native side handled the key. */
    public static native boolean nativeKeyEvent(int keyCode, boolean isPressed);
}
