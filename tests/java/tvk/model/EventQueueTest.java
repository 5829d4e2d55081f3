package tvk.model;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import tvk.protocol.EventLine;
import tvk.protocol.EventType;
import tvk.protocol.ReplyOutput;

/**
 * The notices that end the program: they wait in the queue for an event
 * request while the program reads nothing, and go out at once, ahead of
 * the reply, while it waits for any other reply.
 */
class EventQueueTest {
    /** The window class's bit, as a program's mask names it. */
    private static final int WINDOW_MASK = 0x080;
    private final ByteArrayOutputStream written = new ByteArrayOutputStream();
    private final ReplyOutput out = new ReplyOutput(written);
    private final EventQueue events = new EventQueue();
    private final EventLine closed = EventLine.notice(EventLine.Notice.LAST_WINDOW_CLOSED);
    private final EventLine resized = EventLine.window(EventType.WINDOW_RESIZED, "0x1");

    EventQueueTest() {
        events.sendNoticesTo(out);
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
}
