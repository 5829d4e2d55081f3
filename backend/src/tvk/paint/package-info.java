/**
 * What drawing is made of: fonts named as Java names them and their
 * {@code TextMetrics}, colour texts, {@code Canvas} pixels, the look of the
 * controls ({@code ControlLook}), and pictures in and out: a small PNG
 * writer, picture files read ({@code PictureReader}) and saved in the
 * format their names ask for ({@code PictureWriter}), and the pixel payloads
 * that carry a picture back to the program ({@code PixelPayload}).
 */
package tvk.paint;
