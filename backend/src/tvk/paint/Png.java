package tvk.paint;

import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.zip.CRC32;
import java.util.zip.Deflater;
import java.util.zip.DeflaterOutputStream;

/** A small PNG writer for 8-bit RGB pictures: quicker to start than the image I/O services. */
public final class Png {
    private static final byte[] SIGNATURE = {(byte) 137, 'P', 'N', 'G', 13, 10, 26, 10};

    private Png() {
    }

    /** Writes pixels of 0xRRGGBB, row by row. */
    public static void write(OutputStream out, int width, int height, int[] pixels) throws IOException {
        DataOutputStream data = new DataOutputStream(out);
        data.write(SIGNATURE);
        ByteArrayOutputStream header = new ByteArrayOutputStream();
        DataOutputStream h = new DataOutputStream(header);
        h.writeInt(width);
        h.writeInt(height);
        h.writeByte(8);   // bits per sample
        h.writeByte(2);   // colour type: RGB
        h.writeByte(0);   // deflate
        h.writeByte(0);   // adaptive filtering
        h.writeByte(0);   // not interlaced
        chunk(data, "IHDR", header.toByteArray());
        chunk(data, "IDAT", compressedRows(width, height, pixels));
        chunk(data, "IEND", new byte[0]);
        data.flush();
    }

    /** Each row: filter byte 0 (none), then red, green, blue of each pixel. */
    private static byte[] compressedRows(int width, int height, int[] pixels) throws IOException {
        ByteArrayOutputStream compressed = new ByteArrayOutputStream();
        Deflater deflater = new Deflater(Deflater.BEST_SPEED);
        try (DeflaterOutputStream z = new DeflaterOutputStream(compressed, deflater, 1 << 16)) {
            byte[] row = new byte[1 + 3 * width];
            for (int y = 0; y < height; y++) {
                int i = 1;
                for (int x = 0; x < width; x++) {
                    int p = pixels[y * width + x];
                    row[i++] = (byte) (p >> 16);
                    row[i++] = (byte) (p >> 8);
                    row[i++] = (byte) p;
                }
                z.write(row);
            }
        } finally {
            deflater.end();
        }
        return compressed.toByteArray();
    }

    private static void chunk(DataOutputStream out, String type, byte[] body) throws IOException {
        byte[] typeBytes = type.getBytes(StandardCharsets.US_ASCII);
        out.writeInt(body.length);
        out.write(typeBytes);
        out.write(body);
        CRC32 crc = new CRC32();
        crc.update(typeBytes);
        crc.update(body);
        out.writeInt((int) crc.getValue());
    }
}
