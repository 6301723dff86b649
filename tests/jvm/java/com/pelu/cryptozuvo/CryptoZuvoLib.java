package com.pelu.cryptozuvo;

/** The crypto library's answer into the native side. */
public final class CryptoZuvoLib {
    private CryptoZuvoLib() {}

    public static native void decryptSuccess(byte[] data);
}
