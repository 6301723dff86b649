package org.zuvo.testhost;

/** Loads the library from a class of the application class loader, as the app does. */
public final class Boot {
    private Boot() {}

    public static void load(String path) { System.load(path); }
}
