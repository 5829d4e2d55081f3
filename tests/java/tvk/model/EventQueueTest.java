package tvk.model;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import tvk.protocol.EventLine;
import tvk.protocol.EventType;
import tvk.protocol.NoticeOutput;
import tvk.protocol.ReplyOutput;

/**
 * The notices that end the program: they wait in the queue for an event
 * request while the program reads nothing, and go out at once, ahead of
 * the reply, while it waits for any other reply. While it reads no line at
 * all, each is also told outside the line protocol, as its byte.
 */
class EventQueueTest {
    /** The window class's bit, as a program's mask names it. */
    private static final int WINDOW_MASK = 0x080;
    private final ByteArrayOutputStream written = new ByteArrayOutputStream();
    private final ReplyOutput out = new ReplyOutput(written);
    private final ByteArrayOutputStream told = new ByteArrayOutputStream();
    private final EventQueue events = new EventQueue();
    private final EventLine closed = EventLine.notice(EventLine.Notice.LAST_WINDOW_CLOSED);
    private final EventLine resized = EventLine.window(EventType.WINDOW_RESIZED, "0x1");

    private final EventLine consoleClosed = EventLine.notice(EventLine.Notice.CONSOLE_WINDOW_CLOSED);

    EventQueueTest() {
        events.sendNoticesTo(out);
        events.tellNoticesTo(new NoticeOutput(told));
    }

    private String toldBytes() {
        return told.toString(StandardCharsets.ISO_8859_1);
    }

    private String lines() {
        return written.toString(StandardCharsets.ISO_8859_1);
    }

    private List<String> queued() {
        List<String> texts = new ArrayList<>();
        for (EventLine e : events.takeMatching(WINDOW_MASK)) {
            texts.add(e.text());
        }
        return texts;
    }

    /** As the back end does before a command whose one reply the program waits for. */
    private void replyAwaited() {
        out.replyAwaited();
        events.sendNoticesBeforeReply();
    }

    @Test
    void whileNoReplyIsAwaitedANoticeWaitsForAnEventRequest() {
        events.add(closed);
        assertEquals("", lines());
        assertEquals(List.of("lastWindowClosed"), queued());
    }

    @Test
    void whileAReplyIsAwaitedANoticeGoesOutAtOnceAndOtherEventsWait() {
        replyAwaited();
        events.add(resized);
        events.add(closed);
        out.result("ok");
        assertEquals("event:lastWindowClosed\nresult:ok\n", lines());
        assertEquals(List.of(resized.text()), queued());
    }

    @Test
    void noticesQueuedMeanwhileGoOutAsTheNextReplyIsAwaited() {
        events.add(resized);
        events.add(closed);
        replyAwaited();
        assertEquals("event:lastWindowClosed\n", lines());
        assertEquals(List.of(resized.text()), queued());
    }

    @Test
    void onceTheReplyIsWrittenNoticesWaitAgain() {
        replyAwaited();
        out.error("no such window");
        events.add(closed);
        assertEquals("error:no such window\n", lines());
        assertEquals(List.of("lastWindowClosed"), queued());
    }

    @Test
    void whileTheProgramReadsNoLineEachNoticeIsToldAsItsByteAndWaitsToo() {
        events.add(resized);
        events.add(consoleClosed);
        events.add(closed);
        assertEquals("CL", toldBytes());
        assertEquals("", lines());
        assertEquals(List.of(resized.text(), "consoleWindowClosed", "lastWindowClosed"), queued());
    }

    @Test
    void whileTheProgramWaitsForAReplyNothingIsTold() {
        replyAwaited();
        events.add(closed);
        assertEquals("", toldBytes());
        assertEquals("event:lastWindowClosed\n", lines());
    }

    /** An event request gets its notices in order with its events, from the queue, and nothing is told meanwhile. */
    @Test
    void whileTheProgramWaitsForAnEventRequestNothingIsToldUntilItsAcknowledgement() {
        out.eventsAwaited();
        events.add(closed);
        assertEquals("", toldBytes());
        assertEquals("", lines());
        out.ack();
        events.add(consoleClosed);
        assertEquals("C", toldBytes());
        assertEquals(List.of("lastWindowClosed", "consoleWindowClosed"), queued());
    }
}
