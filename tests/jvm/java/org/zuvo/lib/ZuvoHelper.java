package org.zuvo.lib;

import org.zuvo.testhost.Calls;

/** The host's engine helper: ends the current native page. */
public final class ZuvoHelper {
    private ZuvoHelper() {}

    public static void finishActivity() { Calls.record("ZuvoHelper", "finishActivity"); }
}
