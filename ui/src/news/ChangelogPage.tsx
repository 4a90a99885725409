import { useParams } from 'react-router';
import { CHANNELS, isChannelKey } from '../editions/channels';
import { ChannelBadge } from './Badge';
import { useChangelog } from './changelog';
import { DocumentIcon } from '../components/icons/newsIcons';
import { ReturnButton } from './ReturnButton';
import './news.css';

function ChangelogBody({ query }: { query: ReturnType<typeof useChangelog> }) {
  if (query.isPending) return <p className="news-status">Loading changelog...</p>;
  if (query.isError) return <p className="news-status">Failed to load changelog: {query.error.message}</p>;
  return <pre className="changelog__text">{query.data}</pre>;
}

// Only the channel keys are known; any other address shows the stable edition's change log.
export function ChangelogPage() {
  const param = useParams().channel ?? '';
  const key = isChannelKey(param) ? param : 'stable';
  const changelog = useChangelog(key);
  return (
    <section className="changelog page-background">
      <header className="news-page__header">
        <ReturnButton />
        <ChannelBadge>{CHANNELS[key].name}</ChannelBadge>
        <h1 className="news-page__title">
          <DocumentIcon />
          Changelog
        </h1>
      </header>
      <ChangelogBody query={changelog} />
    </section>
  );
}
