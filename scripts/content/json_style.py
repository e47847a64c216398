# JSON layout for hand-authored content: short lists and small objects on one line.
import json, re
def dumps(obj):
    s = json.dumps(obj, indent=1)
    # Short lists of numbers and small flat objects on one line.
    s = re.sub(r"\[\s+([-0-9.eE,\s]+?)\s+\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", s)
    def flat(m):
        body = m.group(0)
        if "{" in body[1:] or "[" in body and "]" not in body: return body
        one = re.sub(r"\s*\n\s*", " ", body)
        return one if len(one) < 110 else body
    for _ in range(3):
        s = re.sub(r"\{[^{}\[\]]*\}", flat, s)
        s = re.sub(r"\{[^{}]*\}", flat, s)
    return s + "\n"
