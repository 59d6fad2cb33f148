package com.arvex.host.jex.qiv;

/** What the natives raise. A host brings its own class of this name, with these two constructors. */
public class jexQivException extends Exception {
  private static final long serialVersionUID = 1;

  public final int status;

  /** Null unless the status says that a response buffer was too small. */
  public final Integer requiredSize;

  public jexQivException(int status) {
    super("status " + status);
    this.status = status;
    this.requiredSize = null;
  }

  public jexQivException(int status, int requiredSize) {
    super("status " + status + ", size " + requiredSize);
    this.status = status;
    this.requiredSize = requiredSize;
  }
}
