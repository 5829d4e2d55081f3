package tvk.desktop;

import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.InetSocketAddress;
import java.net.StandardProtocolFamily;
import java.net.UnixDomainSocketAddress;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.channels.Channels;
import java.nio.channels.SocketChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Map;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.FutureTask;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;

/**
 * Tells, before any window code runs, whether the X display named by DISPLAY
 * would take this process's windows: it opens the display's socket and makes
 * the X connection handshake, with the cookie of the user's authority file.
 * Java's own window code cannot be asked instead: once it has failed to reach
 * a display it cannot draw off screen either, and it may wait long on a
 * display that does not answer.
 */
final class DisplayProbe {
    /** The whole check gives up after this long: a display that does not answer by then is not used. */
    static final long LIMIT_MILLIS = 5000;
    private static final String COOKIE = "MIT-MAGIC-COOKIE-1";
    private static final int FAMILY_LOCAL = 256;
    private static final int FAMILY_WILD = 65535;

    private DisplayProbe() {
    }

    /** Where a DISPLAY value points: a local socket path, or a host and TCP port; and its number. */
    record Address(Path socket, String host, int port, String number) {
    }

    /**
     * "[host]:number[.screen]"; an empty host or "unix" is the local socket, a
     * host that starts with "/" a socket path of its own. Null when unreadable.
     */
    static Address parse(String display) {
        int colon = display.lastIndexOf(':');
        if (colon < 0) {
            return null;
        }
        String host = display.substring(0, colon);
        String rest = display.substring(colon + 1);
        int dot = rest.indexOf('.');
        String number = dot < 0 ? rest : rest.substring(0, dot);
        if (number.isEmpty() || number.length() > 5) {
            return null;
        }
        for (int i = 0; i < number.length(); i++) {
            if (!Character.isDigit(number.charAt(i))) {
                return null;
            }
        }
        int n = Integer.parseInt(number);
        if (host.isEmpty() || host.equals("unix")) {
            return new Address(Paths.get("/tmp/.X11-unix/X" + n), null, 0, number);
        }
        if (host.startsWith("/")) {
            return new Address(Paths.get(display), null, 0, number);
        }
        if (6000 + n > 65535) {
            return null;
        }
        return new Address(null, host, 6000 + n, number);
    }

    /**
     * Null when the display takes windows; otherwise why not, as a few words for
     * the one line on standard error. The check runs on a thread of its own, and
     * the calling thread does the work given meanwhile.
     */
    static String whyNot(String display, Map<String, String> env, Runnable meanwhile) {
        Address address = parse(display);
        if (address == null) {
            return "DISPLAY=" + display + " is not a display name";
        }
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(LIMIT_MILLIS);
        // No lambdas on the way to the answer: their machinery takes a while to set up (see the package tvk).
        FutureTask<String> check = new FutureTask<>(new Callable<String>() {
            @Override
            public String call() throws IOException {
                return handshake(address, env);
            }
        });
        Thread t = new Thread(check, "tvk-display-check");
        t.setDaemon(true);
        t.start();
        meanwhile.run();
        try {
            return check.get(Math.max(0, deadline - System.nanoTime()), TimeUnit.NANOSECONDS);
        } catch (TimeoutException e) {
            return "the display " + display + " does not answer";
        } catch (ExecutionException e) {
            String reason = e.getCause().getMessage();
            return "cannot reach the display " + display + (reason == null ? "" : " (" + reason + ")");
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return "the display check was interrupted";
        }
    }

    private static String handshake(Address address, Map<String, String> env) throws IOException {
        byte[] cookie = cookie(address, env);
        try (SocketChannel channel = address.socket() != null
                ? SocketChannel.open(StandardProtocolFamily.UNIX)
                : SocketChannel.open()) {
            if (address.socket() != null) {
                channel.connect(UnixDomainSocketAddress.of(address.socket()));
            } else {
                channel.connect(new InetSocketAddress(address.host(), address.port()));
            }
            channel.write(ByteBuffer.wrap(setupRequest(cookie)));
            DataInputStream in = new DataInputStream(Channels.newInputStream(channel));
            byte[] head = new byte[8];
            in.readFully(head);
            return switch (head[0]) {
                case 1 -> null;
                case 0 -> "the display refused the connection: " + reason(in, head[1] & 0xFF);
                default -> "the display asks for an authorization this process does not have";
            };
        }
    }

    /** The connection set-up request in little-endian byte order, with the cookie when there is one. */
    static byte[] setupRequest(byte[] cookie) {
        byte[] name = cookie == null ? new byte[0] : COOKIE.getBytes(StandardCharsets.US_ASCII);
        byte[] data = cookie == null ? new byte[0] : cookie;
        ByteBuffer b = ByteBuffer.allocate(12 + padded(name.length) + padded(data.length)).order(ByteOrder.LITTLE_ENDIAN);
        b.put((byte) 'l').put((byte) 0).putShort((short) 11).putShort((short) 0);
        b.putShort((short) name.length).putShort((short) data.length).putShort((short) 0);
        b.put(name).position(12 + padded(name.length)).put(data);
        return b.array();
    }

    private static int padded(int n) {
        return (n + 3) & ~3;
    }

    private static String reason(InputStream in, int length) throws IOException {
        byte[] text = in.readNBytes(Math.min(length, 200));
        return new String(text, StandardCharsets.ISO_8859_1).trim();
    }

    /**
     * The MIT-MAGIC-COOKIE-1 of the display from XAUTHORITY (or ~/.Xauthority),
     * much as Xlib chooses it: the first entry for the display's number that is
     * for any host, for a network address, or for this machine by name; null when there is none, and the server may
     * then still take the connection without one.
     */
    static byte[] cookie(Address address, Map<String, String> env) {
        String file = env.get("XAUTHORITY");
        if (file == null || file.isEmpty()) {
            String home = env.get("HOME");
            if (home == null || home.isEmpty()) {
                return null;
            }
            file = home + "/.Xauthority";
        }
        byte[] bytes;
        try {
            bytes = Files.readAllBytes(Paths.get(file));
        } catch (IOException | RuntimeException e) {
            return null;
        }
        boolean local = address.socket() != null || address.host().equals("localhost")
                || address.host().equals("127.0.0.1");
        return cookie(bytes, address.number(), local ? localHost() : address.host());
    }

    /** The cookie in the authority file's bytes for the display number and host; null when none. */
    static byte[] cookie(byte[] file, String number, String host) {
        ByteBuffer b = ByteBuffer.wrap(file);
        try {
            while (b.remaining() >= 2) {
                int family = b.getShort() & 0xFFFF;
                String address = new String(field(b), StandardCharsets.ISO_8859_1);
                String entryNumber = new String(field(b), StandardCharsets.ISO_8859_1);
                String name = new String(field(b), StandardCharsets.ISO_8859_1);
                byte[] data = field(b);
                boolean hostMatches = family == FAMILY_WILD || host == null || address.equals(host)
                        || family != FAMILY_LOCAL;
                if (name.equals(COOKIE) && (entryNumber.isEmpty() || entryNumber.equals(number)) && hostMatches) {
                    return data;
                }
            }
        } catch (RuntimeException e) {
            // a cut or damaged file: no cookie
        }
        return null;
    }

    private static byte[] field(ByteBuffer b) {
        int length = b.getShort() & 0xFFFF;
        byte[] data = new byte[length];
        b.get(data);
        return data;
    }

    /** This machine's name, which local entries of the authority file carry as their address. */
    private static String localHost() {
        try {
            return Files.readString(Paths.get("/proc/sys/kernel/hostname"), StandardCharsets.ISO_8859_1).trim();
        } catch (IOException | RuntimeException e) {
            return null;
        }
    }
}
