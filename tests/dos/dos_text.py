"""What QUIMBEL.COM writes under DOS, every line end as CR LF."""

USAGE = (b"\r\n\r\nUsage: QUIMBEL >portno<\r\n\r\n"
         b"Where portno is the port number you wish the\r\n"
         b"PS/2 system board parallel port set to.\r\n"
         b"It must be either 278 or 378\r\n\r\n\r\n")


def confirmation(portno):
    return b"\r\nParallel port set to %dh\r\nBi-Directional mode\r\n\r\n" % portno
