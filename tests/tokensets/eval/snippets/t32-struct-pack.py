# Paraphrased from: https://github.com/jxltom/gs_usb/pull/10
def encode_frame(frame):
    return struct.pack("<Ii", frame.echo_id, int(time.time()))
