package org.zuvo.bare;

/** A class that is there but cannot be initialised: finding it is a real fault. */
public final class Broken {
    private Broken() {}

    static final int VALUE = fail();

    private static int fail() { throw new IllegalStateException("Broken cannot start"); }
}
