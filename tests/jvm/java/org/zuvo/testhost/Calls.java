package org.zuvo.testhost;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the test host was asked, and what it answers. Every host method records one line,
 * "Class.method(arg|arg)", and takes its answer by method name.
 */
public final class Calls {
    private static final List<String> log = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();

    private Calls() {}

    public static synchronized void record(String cls, String method, Object... args) {
        StringBuilder line = new StringBuilder(cls).append('.').append(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append('|');
            Object a = args[i];
            if (a instanceof Long) line.append(a).append('L');
            else if (a instanceof Float) line.append(a).append('f');
            else line.append(a);
        }
        log.add(line.append(')').toString());
        if (answers.containsKey("throw:" + method)) throw new IllegalStateException("host failed in " + method);
    }

    /** All lines since the last drain, "\n" between them. */
    public static synchronized String drain() {
        String out = String.join("\n", log);
        log.clear();
        return out;
    }

    /** "null" answers a String method with null; "throw:" + method makes it throw. */
    public static synchronized void set(String key, String value) { answers.put(key, value); }

    public static synchronized void reset() {
        log.clear();
        answers.clear();
    }

    public static synchronized String text(String method) {
        String v = answers.getOrDefault(method, "");
        return "null".equals(v) ? null : v;
    }

    public static synchronized boolean flag(String method) { return "true".equals(answers.get(method)); }

    public static synchronized int number(String method) {
        String v = answers.get(method);
        return v == null ? 0 : Integer.parseInt(v);
    }
}
