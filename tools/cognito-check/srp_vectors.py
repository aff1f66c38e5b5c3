#!/usr/bin/env python3
"""Known-answer vectors for the user pool's SRP-6a exchange.

Computed with nothing but integers, hashlib and hmac, apart from the C++ code,
so that the client and the fake identity provider cannot share one mistake.
Prints C++ initialisers for tests/features/auth/srp_test.cpp.
"""
import base64
import datetime
import hashlib
import hmac

N = int(
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DDEF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7EDEE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3DC2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF5F83655D23DCA3AD961C62F356208552BB9ED529077096966D670C354E4ABC9804F1746C08CA18217C32905E462E36CE3BE39E772C180E86039B2783A2EC07A28FB5C55DF06F4C52C9DE2BCBF6955817183995497CEA956AE515D2261898FA051015728E5A8AAAC42DAD33170D04507A33A85521ABDF1CBA64ECFB850458DBEF0A8AEA71575D060C7DB3970F85A6E1E4C7ABF5AE8CDB0933D71E8C94E04A25619DCEE3D2261AD2EE6BF12FFA06D98A0864D87602733EC86A64521F2B18177B200CBBE117577A615D6C770988C0BAD946E208E24FA074E5AB3143DB5BFCE0FD108E4B82D120A93AD2CAFFFFFFFFFFFFFFFF",
    16,
)
G = 2
INFO = b"Caldera Derived Key"
DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def pad(n):
    """Big-endian bytes, with a zero byte in front when the top bit is set."""
    h = format(n, "x")
    if len(h) % 2:
        h = "0" + h
    if h[0] in "89abcdef":
        h = "00" + h
    return bytes.fromhex(h)


def H(data):
    return hashlib.sha256(data).digest()


def num(data):
    return int.from_bytes(data, "big")


def seeded(seed, size):
    out = b""
    counter = 0
    while len(out) < size:
        out += H(f"{seed}/{counter}".encode())
        counter += 1
    return out[:size]


def stamp(t):
    return f"{DAYS[t.weekday()]} {MONTHS[t.month - 1]} {t.day} {t:%H:%M:%S} UTC {t.year}"


def vector(name, pool_name, user_id, password, seed, when):
    a = num(seeded(seed + "/a", 128))
    b = num(seeded(seed + "/b", 128))
    salt = num(seeded(seed + "/salt", 16))
    secret_block = seeded(seed + "/secret", 48)

    k = num(H(pad(N) + pad(G)))
    x = num(H(pad(salt) + H((pool_name + user_id + ":" + password).encode())))
    v = pow(G, x, N)
    A = pow(G, a, N)
    B = (k * v + pow(G, b, N)) % N
    u = num(H(pad(A) + pad(B)))
    s_client = pow((B - k * pow(G, x, N)) % N, a + u * x, N)
    s_server = pow(A * pow(v, u, N), b, N)
    assert s_client == s_server
    prk = hmac.new(pad(u), pad(s_client), hashlib.sha256).digest()
    key = hmac.new(prk, INFO + b"\x01", hashlib.sha256).digest()[:16]
    ts = stamp(when)
    message = pool_name.encode() + user_id.encode() + secret_block + ts.encode()
    signature = base64.b64encode(hmac.new(key, message, hashlib.sha256).digest()).decode()

    fields = [
        ("name", f'"{name}"'),
        ("poolName", f'"{pool_name}"'),
        ("userId", f'"{user_id}"'),
        ("password", f'"{password}"'),
        ("smallA", f'"{a:x}"'),
        ("smallB", f'"{b:x}"'),
        ("salt", f'"{salt:x}"'),
        ("secretBlock", f'"{base64.b64encode(secret_block).decode()}"'),
        ("time", f'"{when:%Y-%m-%dT%H:%M:%SZ}"'),
        ("largeA", f'"{A:x}"'),
        ("largeB", f'"{B:x}"'),
        ("verifier", f'"{v:x}"'),
        ("u", f'"{u:x}"'),
        ("x", f'"{x:x}"'),
        ("premaster", f'"{s_client:x}"'),
        ("key", f'"{key.hex()}"'),
        ("timestamp", f'"{ts}"'),
        ("signature", f'"{signature}"'),
    ]
    print("    {")
    for field, value in fields:
        print(f"        {value}, // {field}")
    print("    },")


def main():
    print(f'// k = "{num(H(pad(N) + pad(G))):x}"')
    print("static const SrpVector vectors[] = {")
    vector("plain", "Abc123", "5e7d1c3a-1111-4b2c-9d8e-0f1e2d3c4b5a", "Correct-Horse-9", "korvo-1",
           datetime.datetime(2024, 9, 3, 4, 5, 6))
    vector("unicode", "devpool", "bj\u00f6rn@example.org", "p\u00e4ss w\u00f6rd \u2603", "korvo-2",
           datetime.datetime(2031, 12, 28, 23, 59, 0))
    print("};")


if __name__ == "__main__":
    main()
