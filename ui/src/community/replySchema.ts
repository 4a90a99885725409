import * as v from 'valibot';
import { writeLog } from '../platform/log';

// A reply of the service whose shape is not its record's: the read fails as any failed read does.
export class ReplyShapeError extends Error {
  constructor(resource: string, issues: readonly v.BaseIssue<unknown>[]) {
    super(`The reply for ${resource} is not readable: ${issueText(issues)}`);
    this.name = 'ReplyShapeError';
  }
}

// Where in the record the first fault lies, and what it is, e.g. "items.3.title: Invalid type…".
function issueText(issues: readonly v.BaseIssue<unknown>[]): string {
  const issue = issues[0]!;
  const field = v.getDotPath(issue);
  return field ? `${field}: ${issue.message}` : issue.message;
}

// The one place a remote value turns into a record: the record, or a failure naming the resource and field.
export function readReply<S extends v.GenericSchema>(schema: S, resource: string, reply: unknown): v.InferOutput<S> {
  const read = v.safeParse(schema, reply);
  if (!read.success) throw new ReplyShapeError(resource, read.issues);
  return read.output;
}

// Whether a value has its record's shape, without logging: restored copies that fail are dropped quietly.
export function passes<S extends v.GenericSchema>(schema: S, value: unknown): boolean {
  return v.safeParse(schema, value).success;
}

function logLeftOut(resource: string, index: number, issues: readonly v.BaseIssue<unknown>[]) {
  writeLog('warn', `Left out item ${index} of ${resource}: ${issueText(issues)}`).catch(() => {});
}

// A list whose unreadable items are left out (each logged once, when read), so one bad item never costs
// the others; a value that is no list at all fails the read.
export function listOf<S extends v.GenericSchema>(item: S, resource: string) {
  return v.pipe(
    v.array(v.unknown()),
    v.transform((entries) =>
      entries.flatMap((entry, index): v.InferOutput<S>[] => {
        const read = v.safeParse(item, entry);
        if (read.success) return [read.output];
        logLeftOut(resource, index, read.issues);
        return [];
      }),
    ),
  );
}

const isReadableDate = (value: unknown): value is string =>
  typeof value === 'string' && !Number.isNaN(new Date(value).getTime());

// A date-time text; one that cannot be read (or is missing) becomes no date, which views show as nothing.
export const readableDate = v.optional(
  v.pipe(
    v.unknown(),
    v.transform((value) => (isReadableDate(value) ? value : undefined)),
  ),
);

export const integer = v.pipe(v.number(), v.integer());
