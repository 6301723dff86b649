package org.zuvo.app;

import com.pelu.cryptozuvo.CryptoZuvoLib;
import java.nio.charset.StandardCharsets;
import org.zuvo.testhost.Calls;

/** Content decryption. decryptRes answers through the library's decryptSuccess before it returns. */
public final class CryptoHelper {
    private CryptoHelper() {}

    public static String decryptString(String text, String key) {
        Calls.record("CryptoHelper", "decryptString", text, key);
        return Calls.text("decryptString");
    }

    public static String decryptRes(String path, String key) {
        Calls.record("CryptoHelper", "decryptRes", path, key);
        String mode = Calls.text("decryptRes");
        if (mode.equals("silent")) return "not answered";
        byte[] plain = mode.equals("empty") ? new byte[0] : ("plain:" + path + ":" + key).getBytes(StandardCharsets.UTF_8);
        CryptoZuvoLib.decryptSuccess(plain);
        return "ignored";
    }

    public static String getImgMD5String(String text) {
        Calls.record("CryptoHelper", "getImgMD5String", text);
        return Calls.text("getImgMD5String");
    }
}
