/*
 * jexQiv64.dll: PIN pads, OK buttons and captchas that no host software can read.
 *
 * A firmware applet draws and encrypts the image, the graphics hardware decrypts it into protected video
 * memory, and the user's clicks go back to the applet, which alone knows what they mean. The road of one
 * entry:
 *
 *   QIVInit                     open an instance of the applet
 *     QIVEstablishSession       set up the protected path for a window
 *       QIVCreateStdImage       show a pad
 *         QIVMouseDown, QIVMouseUp, QIVRepaintImage     forward the window's messages
 *         QIVSubmitInput        send the clicks to the applet
 *       QIVReleaseImage
 *     QIVCloseSession
 *   QIVDeInit
 *
 * Any thread may call any function; one lock serialises the calls. No function keeps a pointer to the host's
 * data, and none throws. Besides the statuses named for it, a function may answer:
 *
 * QIV_E_MEMORY                    here or in the applet
 * QIV_E_INVALID_PARAMS            a pointer that it needs is null
 * QIV_E_INVALID_SESSION_HANDLE    its SessionHandle is unknown
 * QIV_E_INVALID_IMAGE_ID          its QivImageId names no image
 * QIV_E_INVALID_APP_INPUT, QIV_E_APP_API_NOT_IMPLEMENTED, QIV_E_APP_SESSION_ABORTED,
 * QIV_E_INSUFFICIENT_BUFFER_SIZE, QIV_E_INTERNAL_SERVICE_ERROR
 *                                 it talks to the applet, and that or the host service failed
 *
 * Colours are COLORREFs, 0x00BBGGRR. Sizes and positions are in pixels. All records are packed.
 */
#ifndef JEXQIV_H
#define JEXQIV_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status codes ------------------------------------------------------------------------------------- */

/*
 * Four codes besides QIV_S_SUCCESS report work that was done: QIV_E_VALID_MOUSE_INPUT,
 * QIV_E_VALID_UNIQUE_MOUSE_INPUT, QIV_E_CREATED_NON_SHARED_SESSION and QIV_E_IMAGE_SPANNING_DISPLAYS.
 * Every other code is a failure. QIVStatusToString gives the text of each.
 */
#ifdef __cplusplus
enum QivResultType : uint32_t
#else
typedef uint32_t QivResultType;
enum
#endif
{
  QIV_S_SUCCESS = 0,
  QIV_E_FAILURE = 1,
  QIV_E_INVALID_MSGUNIT_HEADER = 2,
  QIV_E_EXPECTED_TLVS = 3,
  QIV_E_INVALID_SESSION_HANDLE = 4,
  QIV_E_VALID_MOUSE_INPUT = 5,
  QIV_E_INVALID_MOUSE_INPUT = 6,
  QIV_E_APP_API_NOT_IMPLEMENTED = 7,
  QIV_E_MAX_APP_SESSIONS_REACHED = 8,
  QIV_E_INVALID_QIVSTDIMAGE_TYPE = 9,
  QIV_E_INVALID_APP_NAME = 10,
  QIV_E_INTERNAL_SERVICE_ERROR = 11,
  QIV_E_MEMORY = 12,
  QIV_E_INVALID_INPUT = 13,
  QIV_E_INSUFFICIENT_BUFFER_SIZE = 14,
  QIV_E_INVALID_TLV_TYPE = 15,
  QIV_E_IMAGE_ID_IN_USE = 16,
  QIV_E_CANNOT_DISPLAY_IMAGE = 17,
  QIV_E_INVALID_IMAGE_ID = 18,
  QIV_E_INIT_FAILED = 19,
  QIV_E_ALREADY_INITIALIZED = 20,
  QIV_E_UNREGISTER_CALLBACK_FIRST = 21,
  QIV_E_INVALID_IMAGE = 22,
  QIV_E_INVALID_APP_INSTANCE_ID = 23,
  QIV_E_APP_SESSION_ABORTED = 24,
  QIV_E_CREATED_NON_SHARED_SESSION = 25,
  QIV_E_SHARED_SESSION_NOT_SUPPORTED = 26,
  QIV_E_LOGO_IMAGE_SIZE_MAX = 27,
  QIV_E_CAPTCHA_INPUT_LENGTH_MAX = 28,
  QIV_E_IMAGE_WINDOW_BOUNDS = 29,
  QIV_E_REGISTER_EVENT_FAIL = 30,
  QIV_E_VALID_UNIQUE_MOUSE_INPUT = 31,
  QIV_E_APP_SESSION_NOT_ALIVE = 32,
  QIV_E_INVALID_PARAMS = 33,
  QIV_E_API_UNSUPPORTED = 34,
  QIV_E_UNAVAILABLE = 35,
  QIV_E_SESSION_STATUS_QUERY_FAILED = 36,
  QIV_E_NO_EVENTS_REGISTERED = 37,
  QIV_E_INVALID_APP_INPUT = 38,
  QIV_E_CLICK_INPUT_COUNT_MAX = 39,
  QIV_E_INVALID_SESSION = 40,
  QIV_E_MAX_QIV_SESSIONS_REACHED = 41,
  QIV_E_IMAGE_SPANNING_DISPLAYS = 42,
  QIV_E_INVALID_WINDOW_HANDLE = 43,
  QIV_E_NO_DISPLAY_CONNECTED_TO_NUVG = 44,
  QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY = 45,
  QIV_E_WINDOW_HANDLE_OWNER = 46,
  QIV_E_INVALID_TLV_LENGTH = 47,
  QIV_E_FRAME_TLV_NOT_FOUND = 48,
  QIV_E_WINAPI_FAILURE = 49,
  QIV_E_REGISTRY_READ_ERROR = 50,
  QIV_E_INTERNAL_SVC_API_UNAVAILABLE = 51,
  QIV_E_ALREADY_DEINITIALIZED = 52,
  QIV_E_ELEMENT_IDS_MISMATCH = 53,
  QIV_E_INVALID_STATUS = 54
};

/* ---- Constants ---------------------------------------------------------------------------------------- */

/* Bits of CommsConfig. */
#define QIV_COMMSMODE_DIRECT 0x1u             /* messages go without header and trailer */
#define QIV_COMMSSESSION_NON_SHARED 0x4u      /* ask for a non-shared applet session */
#define QIV_COMMSSESSION_SHARED_FAIL_FIX 0x8u /* take a non-shared one when a shared one is refused */

/* Load modes of QIVInitEx. */
#define QIV_LOAD_DEFAULT 0u /* Direct3D 11 where it has content protection, else Direct3D 9Ex */
#define QIV_LOAD_D3D9 1u    /* bit: always Direct3D 9Ex */
#define QIV_LOAD_NOTHING 8u /* this and above: rely on an earlier QIVInit */

/* Image types. */
#define QIV_IMAGE_PINPAD 1u
#define QIV_IMAGE_OK 2u
#define QIV_IMAGE_CAPTCHA 3u
#define QIV_IMAGE_CUSTOM 4u

/* The ids that a host may give to an applet's image, and the id that stands for all images. */
#define QIV_IMAGE_ID_FIRST 0x80000001u
#define QIV_IMAGE_ID_LAST 0xFFFFFFFEu
#define QIV_ALL_IMAGES 0xFFFFFFFFu

/* The buttons of a PIN pad. */
#define QIV_BUTTON_COUNT 10u

/* The longest parameter block of an image, in bytes. */
#define QIV_MAX_PARAMETERS_LENGTH 65000u

/* Flags of QIVCreateStdImageEx. The low byte goes to the applet, which may know more of its bits. */
#define QIV_FLAG_INDEPENDENT_BUTTONS 0x4u /* clicks on ButtonPositions are submitted as button ids */
#define QIV_FLAG_SUBMIT_EX 0x8u           /* QIVSubmitInput uses the applet's extended submission */

/* How QIVReleaseImageEx fills the place of an image. Any other value fills it as REFRESH_BK_D3D_FILL does. */
#define REFRESH_BK_D3D_FILL 2u /* with the background colour, through Direct3D */
#define REFRESH_BK_GDI_FILL 3u /* with the background colour, through GDI */

/* Operations of QIVGetImageElementIDs. */
#define QIV_ELEMENT_IDS_CLEAR 0x1u
#define QIV_ELEMENT_IDS_COPY 0x2u
#define QIV_ELEMENT_IDS_COMPARE 0x4u

/* Values of QivEventRecord.EventFlags. */
#define QIV_EVENT_STATUS_QUERY_FAILED 0x1u
#define QIV_EVENT_SESSION_LOST 0x2u

/* ---- Records ------------------------------------------------------------------------------------------ */

#pragma pack(push, 1)

typedef struct QivVersion {
  uint8_t Major;
  uint8_t Minor;
  uint8_t Build;
  uint8_t Subminor;
} QivVersion;

typedef struct QivProps {
  uint64_t WindowHandle; /* the HWND in which images are shown */
  uint32_t WindowBackgroundColor;
  uint64_t AppletInstanceId; /* from QIVInit */
} QivProps;

/* Giving a position asks for an image at its own size; it is then centred in the client area. */
typedef struct QivImagePosition {
  uint16_t ImagePositionX;
  uint16_t ImagePositionY;
} QivImagePosition;

/* In client coordinates. */
typedef struct QivPoint {
  uint16_t x;
  uint16_t y;
} QivPoint;

/* A standard image. The logo follows this record: LogoWidth x LogoHeight pixels of R, G, B, row by row. */
typedef struct QivCreateImageParameters {
  uint8_t Reserved0;
  uint8_t QivImageType; /* QIV_IMAGE_PINPAD, QIV_IMAGE_OK or QIV_IMAGE_CAPTCHA */
  uint32_t Reserved1;   /* the library writes the session handle here */
  uint32_t AppParam;    /* the image's id: QIV_IMAGE_ID_FIRST to QIV_IMAGE_ID_LAST */
  uint16_t ImageWidth;
  uint16_t ImageHeight;
  uint8_t FrameBorderWidth;
  uint16_t ButtonWidth;
  uint16_t ButtonHeight;
  uint8_t ButtonBorderWidth;
  uint8_t FontType;   /* for the applet */
  uint8_t TextLength; /* for the applet */
  uint32_t QivImageColor;
  uint32_t FrameColor;
  uint32_t FrameBorderColor;
  uint32_t ButtonColor;       /* Direct3D 11 marks a click with its inverse */
  uint32_t ButtonBorderColor; /* Direct3D 9Ex outlines a click with it */
  uint32_t FontColor;
  uint16_t LogoWidth;
  uint16_t LogoHeight;
} QivCreateImageParameters;

/* Bytes for the applet; the library does not interpret them. */
typedef struct QivDataBlock {
  uint32_t Length;
  const uint8_t* Data;
} QivDataBlock;

/* An extended image. Each of the five pointers may be null. */
typedef struct QivCreateImageParametersEx {
  uint32_t AppParam; /* the image's id: QIV_IMAGE_ID_FIRST to QIV_IMAGE_ID_LAST */
  uint16_t ImageWidth;
  uint16_t ImageHeight;
  uint32_t ScaleToWindow; /* not 0: an image in one piece is stretched over the client area */
  uint32_t ExColor0;
  uint32_t ExColor1;
  uint32_t ExColor2; /* Direct3D 9Ex outlines a click with it */
  uint32_t ExColor3;
  uint32_t FrameBorderWidth;
  uint16_t ButtonWidth;
  uint16_t ButtonHeight;
  uint32_t ExColor4; /* Direct3D 11 marks a click on an image in one piece with its inverse */
  uint32_t ExColor5;
  uint32_t ButtonBorderWidth;
  const uint32_t* DistinctButtonColors; /* ten, one for each button */
  const QivPoint* ButtonPositions;      /* ten top-left corners of buttons, in the client area */
  const QivDataBlock* ExtraBlock1;      /* one; with ButtonPositions it asks for a strip, 62 pixels high */
  const QivDataBlock* ExtraBlockPair;   /* two */
  const QivDataBlock* ExtraBlock3;      /* one */
} QivCreateImageParametersEx;

typedef struct QivEventRecord {
  uint32_t EventFlags; /* QIV_EVENT_STATUS_QUERY_FAILED or QIV_EVENT_SESSION_LOST */
  uint64_t AppletInstanceId;
  uint32_t SessionHandle;
  uint32_t Status;  /* QIV_E_SESSION_STATUS_QUERY_FAILED with the first flag, 0 with the second */
  uint64_t Context; /* as given to QIVRegisterEvents */
} QivEventRecord;

#pragma pack(pop)

/* Runs on a thread of the library. The record is valid during the call. */
typedef void (*QivEventCallback)(const QivEventRecord* pEvent);

/* ---- The library and its applet instances ------------------------------------------------------------- */

/* Writes the version of this interface, 2.0.0.0. Needs no QIVInit. */
QivResultType QIVGetVersion(QivVersion* pVersion);

/*
 * Writes the English text of a status, cut to nBufferSize characters with the terminator. Needs no QIVInit.
 * Returns QivStatus; 55, with the text "Invalid status", when that is no status; and QIV_E_INVALID_PARAMS,
 * writing nothing, when there is no room.
 */
uint32_t QIVStatusToString(wchar_t* pBuffer, uint32_t nBufferSize, uint32_t QivStatus);

/*
 * Tells whether this machine can run the applet and has Direct3D 11 content protection: QIV_S_SUCCESS or
 * QIV_E_UNAVAILABLE. Needs no QIVInit, and leaves the library as it found it.
 */
QivResultType QIVGetCapabilities(uint32_t CommsConfig, const char* AppletId);

/*
 * Opens an instance of an applet; the first call also checks the graphics hardware and loads the host
 * interface library. At most 32 characters of AppletId count. With *AppletInstanceId 0 a new instance is
 * opened and its id written there; with any other value the library attaches to that existing instance, and
 * AppletId may be null. What has been loaded stays loaded when the instance is refused, until QIVDeInit(0).
 * A load that fails leaves nothing loaded, and the next call tries again.
 *
 * QIV_E_CREATED_NON_SHARED_SESSION      opened, but not shared (see QIV_COMMSSESSION_SHARED_FAIL_FIX)
 * QIV_E_UNAVAILABLE                     no graphics adapter with a protected path
 * QIV_E_NO_DISPLAY_CONNECTED_TO_NUVG    no display on that adapter
 * QIV_E_WINAPI_FAILURE                  the graphics hardware could not be examined
 * QIV_E_INTERNAL_SERVICE_ERROR          the host interface library is missing, not trusted, or failed
 * QIV_E_REGISTRY_READ_ERROR             its registered folder could not be expanded
 * QIV_E_INTERNAL_SVC_API_UNAVAILABLE    it lacks an entry point
 * QIV_E_INVALID_APP_NAME                no such applet, or no name
 * QIV_E_MAX_APP_SESSIONS_REACHED, QIV_E_SHARED_SESSION_NOT_SUPPORTED    the host service refused
 * QIV_E_INVALID_APP_INSTANCE_ID         no such instance to attach to
 * QIV_E_FAILURE                         attached to that instance already
 */
QivResultType QIVInit(uint32_t CommsConfig, const char* AppletId, uint64_t* AppletInstanceId);

/* QIVInit with one of the QIV_LOAD_ modes. The mode counts only in the call that loads the library. */
QivResultType QIVInitEx(uint32_t CommsConfig, const char* AppletId, uint64_t* AppletInstanceId,
                        uint32_t LoadMode);

/*
 * Closes an applet instance and its session. With the last instance, with one that the host service fails to
 * close, or with the id 0, everything is closed and unloaded. Do that before the library itself is freed.
 *
 * QIV_E_INVALID_APP_INSTANCE_ID    no such instance
 * QIV_E_ALREADY_DEINITIALIZED      the id is 0 and nothing is loaded
 */
QivResultType QIVDeInit(uint64_t AppletInstanceId);

/*
 * Passes a message to an applet instance and receives its reply. Needs no session. *pOutDataBufferSize is the
 * room in pOutDataBuffer and becomes the length of the reply. It is left as it was in direct mode, and also
 * when the reply is empty. Input and output are each optional.
 *
 * QIV_E_INVALID_PARAMS              the id is 0, a buffer and its size disagree, or the input exceeds 65516
 *                                   bytes (65535 in direct mode)
 * QIV_E_INVALID_APP_INSTANCE_ID     no such instance
 * QIV_E_INSUFFICIENT_BUFFER_SIZE    the reply needs more room; no more than 65521 (65535) bytes are offered
 */
QivResultType QIVSendRecv(uint64_t AppletInstanceId, uint32_t Handle, uint16_t QivDataType,
                          uint32_t inDataBufferSize, const uint8_t* pInDataBuffer,
                          uint32_t* pOutDataBufferSize, uint8_t* pOutDataBuffer, int32_t CommandId);

/* ---- Sessions ----------------------------------------------------------------------------------------- */

/*
 * Sets up the protected path for a window and fills the window with its background colour. The machine allows
 * one session at a time, over all processes that have loaded this same file.
 *
 * The window may move, but should keep its size until the session is closed: what it shows is stretched with
 * it, and presses may then miss what they were aimed at.
 *
 * QIV_E_IMAGE_SPANNING_DISPLAYS       the window reaches beyond its display's work area. The handle is valid
 *                                     and must be closed, but nothing was set up: image calls fail.
 * QIV_E_MAX_QIV_SESSIONS_REACHED      another session exists
 * QIV_E_INVALID_PARAMS                the window handle or the instance id is 0
 * QIV_E_INVALID_WINDOW_HANDLE         no such window
 * QIV_E_INVALID_APP_INSTANCE_ID       no such instance
 * QIV_E_CANNOT_DISPLAY_IMAGE          the window is larger than the display, or can have no overlay
 * QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY, QIV_E_NO_DISPLAY_CONNECTED_TO_NUVG, QIV_E_UNAVAILABLE
 *                                     the window is not on a display with a protected path
 * QIV_E_WINAPI_FAILURE                the window or the display could not be examined
 * QIV_E_INTERNAL_SERVICE_ERROR        the driver or the applet failed
 */
QivResultType QIVEstablishSession(const QivProps* pProps, uint32_t* SessionHandle);

/* Releases the session's images, ends its event registration and takes the protected path down. */
QivResultType QIVCloseSession(uint32_t SessionHandle);

/*
 * Call when the window has moved: presses count only in the work area of the display that the library knows
 * it to be on. QIV_E_FAILURE tells that the displays could not be examined.
 */
QivResultType QIVWindowMove(uint32_t SessionHandle);

/*
 * Registers a callback, or with a null one unregisters it. From the first image on, a thread asks the driver
 * every 750 ms whether the protected path is still up, and calls back once when it is not or the question
 * fails. The mask is required but filters nothing.
 *
 * The callback may call the library, also to unregister itself or to close its session. It should return
 * soon: another thread that unregisters or closes waits one second for it and then terminates it. Nothing
 * waits for a callback that unregisters or closes by itself: do not free the library while that one runs.
 *
 * QIV_E_UNREGISTER_CALLBACK_FIRST    a callback is registered already, even if it has been called
 * QIV_E_NO_EVENTS_REGISTERED         there is none to unregister
 * QIV_E_REGISTER_EVENT_FAIL          the thread could not be started
 */
QivResultType QIVRegisterEvents(uint32_t SessionHandle, const uint32_t* pEventMask,
                                QivEventCallback pCallback, uint64_t Context);

/* ---- Images ------------------------------------------------------------------------------------------- */

/*
 * Has the applet draw a standard image and shows it: centred at its own size when a position is given, and
 * stretched over the client area when not. On the Direct3D 9Ex renderer it appears with the next
 * QIVRepaintImage. The length is that of the record and its logo. The reserved arguments are only traced.
 *
 * A session may hold several images, but its window shows one picture at a time: the latest, or on the
 * Direct3D 9Ex renderer an earlier image that QIVRepaintImage has brought back. Clicks count only on it. A
 * refused call leaves the window, its images and their clicks as they were; one that took the window but
 * could not draw the new picture leaves the background, and no image.
 *
 * QIV_E_INVALID_PARAMS              the length does not match the logo
 * QIV_E_LOGO_IMAGE_SIZE_MAX         it exceeds QIV_MAX_PARAMETERS_LENGTH
 * QIV_E_INVALID_IMAGE_ID, QIV_E_IMAGE_ID_IN_USE, QIV_E_INVALID_QIVSTDIMAGE_TYPE
 * QIV_E_INVALID_INPUT               the frame, the logo and the bordered buttons (3 x 4 for a PIN pad, one
 *                                   for OK) do not fit the image side by side and one above the other; or
 *                                   the applet drew nothing
 * QIV_E_WINAPI_FAILURE              the client area could not be measured
 * QIV_E_IMAGE_WINDOW_BOUNDS         the image is larger than the client area
 * QIV_E_FAILURE                     the image could not be fetched, or the driver refused its key
 * QIV_E_CANNOT_DISPLAY_IMAGE        it could not be decrypted and shown
 */
QivResultType QIVCreateStdImage(uint32_t SessionHandle, const QivImagePosition* pPosition,
                                QivCreateImageParameters* pParameters, uint32_t QivCreateImageParametersLen,
                                uint64_t ReservedParams1, uint32_t ReservedParams2);

/*
 * Shows a QIV_IMAGE_PINPAD or QIV_IMAGE_CUSTOM from the extended record. The length counts the record and
 * what its pointers point to, without the blocks' data: 88, plus 40, 40, 12, 24 and 12 for those that are
 * given.
 *
 * With ButtonPositions, give a ButtonWidth that is a multiple of 4. The buttons become ten images with the
 * ids AppParam to AppParam + 9, each drawn at its own size where the host placed it, and a strip needs the
 * next id to be free. Pick one of the ten for all the clicks, and release them with QIV_ALL_IMAGES. A call
 * that fails leaves none of them. With QIV_FLAG_INDEPENDENT_BUTTONS the clicks go to the applet as button
 * ids; without it, as the middle of each button clicked, in the client area where ButtonPositions put it.
 *
 * The statuses are those of QIVCreateStdImage, except:
 *
 * QIV_S_SUCCESS                   also when the applet drew nothing in one piece; then there is no image
 * QIV_E_INVALID_APP_INPUT         also for an unknown session
 * QIV_E_INVALID_PARAMS            also when the blocks' data do not fit a message of 65535 bytes
 * QIV_E_INTERNAL_SERVICE_ERROR    also for a block with a length but no data
 * QIV_E_IMAGE_WINDOW_BOUNDS       also for a button that lies beyond the client area
 */
QivResultType QIVCreateStdImageEx(uint32_t SessionHandle, uint32_t QivImageType, uint32_t Flags,
                                  const QivCreateImageParametersEx* pParameters,
                                  uint32_t QivCreateImageParametersLen);

/*
 * Sets the key under which the following frames are decrypted: the first 16 bytes of pKey. Every image that
 * the applet draws replaces it with its own.
 *
 * QIV_E_INVALID_PARAMS    KeyLen is below 16
 * QIV_E_FAILURE           the driver refused the key
 */
QivResultType QIVSetStreamKey(uint32_t SessionHandle, uint16_t KeyLen, const uint8_t* pKey);

/*
 * Shows a frame that the host got from the applet, placed as QIVCreateStdImage places an image; it replaces
 * an image of the same id. On the Direct3D 9Ex renderer it appears with the next QIVRepaintImage.
 *
 * A frame is big-endian: u8 version 1, u8 type 2, u32 payload length, two unused bytes, and a payload of
 * parts, each a u8 type, a u32 length and a value:
 *   1  the encrypted pixels, four bytes each (B, G, R, unused), row by row
 *   7  optional, the clickable elements: an unused byte, a u32 count, and for each 26 bytes that begin with
 *      u32 X, Y, width and height; clicks are tested against the first ten
 *   8  u32 width, u32 height
 *   9  the 16-byte initialisation vector
 *
 * QIV_E_INVALID_PARAMS              BufferSize is 0
 * QIV_E_INVALID_MSGUNIT_HEADER      wrong version or type
 * QIV_E_INSUFFICIENT_BUFFER_SIZE    the payload is longer than the buffer
 * QIV_E_INVALID_TLV_TYPE, QIV_E_INVALID_TLV_LENGTH    a part is unknown or does not fit
 * QIV_E_FRAME_TLV_NOT_FOUND         no part for the pixels
 * QIV_E_EXPECTED_TLVS               no size above zero, no initialisation vector, or no pixels in their part
 * QIV_E_CANNOT_DISPLAY_IMAGE        fewer pixels than the size needs, or as for QIVCreateStdImage
 * QIV_E_WINAPI_FAILURE, QIV_E_IMAGE_WINDOW_BOUNDS    as for QIVCreateStdImage
 *
 * A frame refused for any of these leaves the image of its id as it was. One that the driver fails to show
 * has already replaced it.
 */
QivResultType QIVSubmitFrame(uint32_t SessionHandle, uint32_t QivImageId, const QivImagePosition* pPosition,
                             uint32_t BufferSize, const uint8_t* pBuffer);

/*
 * Presents an image, or QIV_ALL_IMAGES, again; call it on WM_PAINT. All images are those of the picture that
 * the window shows; when there is none, it paints the background. An image that another picture has replaced
 * comes back only on the Direct3D 9Ex renderer, and not as a button of a pad; else the window shows the
 * background until its picture is asked for again.
 *
 * QIV_E_INVALID_IMAGE_ID        also for QIV_ALL_IMAGES when there is no image
 * QIV_E_CANNOT_DISPLAY_IMAGE    an image could not be presented, or for QIV_ALL_IMAGES none of those left
 */
QivResultType QIVRepaintImage(uint32_t SessionHandle, uint32_t QivImageId);

/*
 * Ends an image, or QIV_ALL_IMAGES. An image on screen leaves its place to the background colour: a button of
 * a pad leaves the others on screen, and the strip goes with the last; all images fill the window once. An
 * image that another picture has replaced changes nothing on screen. The applet is told to cancel, unless the
 * latest image was a frame. The image is gone even when the applet's answer is a failure, and with
 * QIV_ALL_IMAGES that answer is not passed on.
 *
 * QIV_E_CANNOT_DISPLAY_IMAGE    the place of the image could not be filled
 */
QivResultType QIVReleaseImage(uint32_t SessionHandle, uint32_t QivImageId);

/*
 * QIVReleaseImage with a REFRESH_BK_ value of the host's choice in place of REFRESH_BK_D3D_FILL. Whatever the
 * value, the image leaves the screen, and a button of a pad leaves its place to the background while the
 * others stay.
 */
QivResultType QIVReleaseImageEx(uint32_t SessionHandle, uint32_t QivImageId, uint32_t RefreshBkType);

/* ---- Input -------------------------------------------------------------------------------------------- */

/*
 * A press of the mouse button. A pressed button of the image is marked until the release.
 *
 * QIV_E_VALID_MOUSE_INPUT        it hit a button, or an image that has none
 * QIV_E_INVALID_MOUSE_INPUT      it missed, the image is a captcha, or another picture has replaced it
 * QIV_E_CLICK_INPUT_COUNT_MAX    128 clicks are kept already; no limit for frames and independent buttons
 * QIV_E_INVALID_IMAGE            QIVSubmitInputAndGetResponse has retired the image
 */
QivResultType QIVMouseDown(uint32_t SessionHandle, uint32_t QivImageId, const QivPoint* pPoint);

/*
 * A release. It makes a click, which is kept, when it is on the pressed button or, on an image without
 * buttons, at the very point of the press. The statuses are those of QIVMouseDown.
 */
QivResultType QIVMouseUp(uint32_t SessionHandle, uint32_t QivImageId, const QivPoint* pPoint);

/*
 * QIVMouseUp, but the first click on each button since the clicks were last submitted or cleared answers
 * QIV_E_VALID_UNIQUE_MOUSE_INPUT. Independent buttons never do.
 */
QivResultType QIVMouseUpEx(uint32_t SessionHandle, uint32_t QivImageId, const QivPoint* pPoint);

/*
 * Forgets the kept clicks of an image, or of QIV_ALL_IMAGES. The element ids stay.
 *
 * QIV_E_INVALID_IMAGE    QIVSubmitInputAndGetResponse has retired the image, or one of them
 */
QivResultType QIVClearInput(uint32_t SessionHandle, uint32_t QivImageId);

/*
 * Sends the kept clicks to the applet or, for a captcha, the text. After success the image takes new clicks;
 * after a failure the clicks are still kept. A character that is not one byte in the locale of the library's
 * C runtime goes as '?'.
 *
 * QIV_E_CAPTCHA_INPUT_LENGTH_MAX    the text is longer than 127 characters
 * QIV_E_CLICK_INPUT_COUNT_MAX       more than 255 clicks
 * QIV_E_INVALID_QIVSTDIMAGE_TYPE    the image is a frame
 * QIV_E_INVALID_IMAGE               QIVSubmitInputAndGetResponse has retired the image
 */
QivResultType QIVSubmitInput(uint32_t SessionHandle, uint32_t QivImageId, uint16_t CaptchaStringLength,
                             const wchar_t* CaptchaString);

/*
 * Sends the kept clicks, never a text, and fills *responseBufferSize bytes of pResponseBuffer (at most 65535)
 * with the applet's reply; the size is left as it was. Behind a shorter reply come its 14-byte trailer,
 * unless the mode is direct, and zeros. Success retires the image: it takes no more input.
 *
 * QIV_E_INVALID_PARAMS                                responseBufferSize is null, or pResponseBuffer is null
 *                                                     while *responseBufferSize is above 0; nothing is sent
 * QIV_E_CLICK_INPUT_COUNT_MAX, QIV_E_INVALID_IMAGE    as for QIVSubmitInput
 */
QivResultType QIVSubmitInputAndGetResponse(uint32_t SessionHandle, uint32_t QivImageId,
                                           uint32_t* responseBufferSize, uint8_t* pResponseBuffer);

/*
 * Works on the list of the buttons that were clicked, by place on the pad and not by digit. It outlasts
 * submissions, and stays empty for independent buttons. The operations run in this order:
 *
 *   QIV_ELEMENT_IDS_COMPARE    QIV_E_ELEMENT_IDS_MISMATCH unless the second half repeats the first
 *   QIV_ELEMENT_IDS_COPY       copies at most *pnElementIDs entries to pElementIDs
 *   QIV_ELEMENT_IDS_CLEAR      empties the list
 *
 * *pnElementIDs becomes the number of entries copied or, without copying, the length the list had. Any other
 * bit in fElementIDsOpFlag gives QIV_E_INVALID_INPUT.
 */
QivResultType QIVGetImageElementIDs(uint32_t SessionHandle, uint32_t QivImageId, uint32_t* pElementIDs,
                                    uint32_t* pnElementIDs, uint32_t fElementIDsOpFlag);

#ifdef __cplusplus
}

static_assert(sizeof(QivVersion) == 4 && sizeof(QivProps) == 20 && sizeof(QivImagePosition) == 4 &&
                  sizeof(QivPoint) == 4 && sizeof(QivCreateImageParameters) == 50 &&
                  sizeof(QivDataBlock) == 12 && sizeof(QivCreateImageParametersEx) == 88 &&
                  sizeof(QivEventRecord) == 28,
              "jexQiv.h needs a 64-bit compiler that honours #pragma pack");
#endif

#endif /* JEXQIV_H */
