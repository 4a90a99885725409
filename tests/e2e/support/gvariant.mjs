// Reads the text form of a GVariant, as `gdbus call` prints it, into plain values: tuples and arrays
// become arrays, dictionaries objects, variants their content; type annotations are dropped.
export function parseGVariant(text) {
  let at = 0;

  const fail = (why) => {
    throw new Error(`${why} at ${at} in GVariant text: ${text}`);
  };
  const skipBlanks = () => {
    while (/\s/.test(text[at] ?? '')) at += 1;
  };
  const expect = (character) => {
    skipBlanks();
    if (text[at] !== character) fail(`expected ${character}`);
    at += 1;
  };

  const string = () => {
    const quote = text[at];
    let result = '';
    for (at += 1; text[at] !== quote; at += 1) {
      if (at >= text.length) fail('unterminated string');
      if (text[at] === '\\') at += 1;
      result += text[at];
    }
    at += 1;
    return result;
  };

  // Values between `open` and `close`, separated by commas (a one-value tuple ends in one).
  const sequence = (close, item) => {
    at += 1;
    const items = [];
    for (;;) {
      skipBlanks();
      if (text[at] === close) break;
      items.push(item());
      skipBlanks();
      if (text[at] === ',') at += 1;
      else if (text[at] !== close) fail(`expected , or ${close}`);
    }
    at += 1;
    return items;
  };

  const value = () => {
    skipBlanks();
    const next = text[at];
    if (next === '@') {
      while (!/\s/.test(text[at])) at += 1;
      return value();
    }
    if (next === '(') return sequence(')', value);
    if (next === '[') return sequence(']', value);
    if (next === '{') {
      const entries = sequence('}', () => {
        const key = value();
        expect(':');
        return [key, value()];
      });
      return Object.fromEntries(entries);
    }
    if (next === '<') {
      at += 1;
      const content = value();
      expect('>');
      return content;
    }
    if (next === "'" || next === '"') return string();
    const word = text.slice(at).match(/^[a-z][a-z0-9]*/);
    if (word) {
      at += word[0].length;
      if (word[0] === 'true') return true;
      if (word[0] === 'false') return false;
      return value(); // a type keyword such as uint32 or objectpath before its value
    }
    const number = text.slice(at).match(/^-?\d+(\.\d+)?(e[-+]?\d+)?/);
    if (!number) fail('unknown value');
    at += number[0].length;
    return Number(number[0]);
  };

  const result = value();
  skipBlanks();
  if (at !== text.length) fail('text after the value');
  return result;
}
