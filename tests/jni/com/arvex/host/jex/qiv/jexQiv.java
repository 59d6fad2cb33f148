package com.arvex.host.jex.qiv;

/**
 * The natives as a host declares them. A position, a point or a size is two 16-bit values in one int, x or the
 * width in the low half; the position -1 is none.
 */
public class jexQiv {
  public native int QIVGetVersion() throws jexQivException;

  public native String QIVStatusToString(int status) throws jexQivException;

  public native long QIVInit(int commsConfig, String appletId) throws jexQivException;

  public native int QIVInit(int commsConfig, long appletInstanceId) throws jexQivException;

  public native void QIVDeInit() throws jexQivException;

  public native void QIVDeInit(long appletInstanceId) throws jexQivException;

  public native int QIVSendRecv(
      long appletInstanceId, int handle, short dataType, byte[] in, byte[] out, int commandId)
      throws jexQivException;

  public native int QIVEstablishSession(Object component, int backgroundColor, long appletInstanceId)
      throws jexQivException;

  public native void QIVCloseSession(int session) throws jexQivException;

  public native void QIVRegisterEvents(int session, int eventMask, Object callback) throws jexQivException;

  public native void QIVCreateStdImage(int session, int position, Object parameters) throws jexQivException;

  public native void QIVSetStreamKey(int session, short keyLen, byte[] key) throws jexQivException;

  public native void QIVSubmitFrame(int session, int image, int position, byte[] frame) throws jexQivException;

  public native void QIVRepaintImage(int session, int image) throws jexQivException;

  public native void QIVReleaseImage(int session, int image) throws jexQivException;

  public native int QIVMouseDown(int session, int image, int point) throws jexQivException;

  public native int QIVMouseUp(int session, int image, int point) throws jexQivException;

  public native int QIVMouseUpEx(int session, int image, int point) throws jexQivException;

  public native void QIVClearInput(int session, int image) throws jexQivException;

  public native void QIVSubmitInput(int session, int image) throws jexQivException;

  public native void QIVSubmitInput(int session, int image, String captcha) throws jexQivException;

  public native int QIVSubmitInputAndGetResponse(int session, int image, byte[] response)
      throws jexQivException;

  public native int QIVGetImageElementIDs(int session, int image, int[] ids, int flags) throws jexQivException;

  /** Declared to show that no VM binds it. */
  public native int QIVSetTestParams(int[] params) throws jexQivException;
}
